#pragma once

// What the drug details and drug list pages of both countries show and find: the rows of a record,
// its alternatives (same active ingredient) and similar drugs (same category), the favourites' open
// action, the sorts of a drug list and the image search's address. Reads the data set, never changes
// it; lists are record numbers into the set they were built from.

#include "core/drugs/drugdataset.h"

#include <QString>
#include <QUrl>
#include <vector>

namespace tolvanex {

// The record an Egyptian details page shows: a copy in which a missing or null "Active_Ingredient",
// "Category", "Company" or "Price" reads "Unknown".
Json egyptDetailsRecord(const DrugRecord& record);

// The record's trade name as the pages show it; "Unknown" without one.
QString drugName(DrugCountry country, const DrugRecord& record);
// Whether the record has a trade name at all (a favourite heart needs one).
bool hasDrugName(DrugCountry country, const DrugRecord& record);

struct DrugDetailRow {
    QString label;
    QString value;
};
// Egypt: "Name: ", "Price: ", "Active Ingredient: ", "Category: ", "Company: " of a prepared record.
std::vector<DrugDetailRow> egyptDetailRows(const DrugRecord& prepared);
// Saudi Arabia: "Trade Name", "Public price" and "Scientific Name" (each shown even when absent, as
// "null"), then every other key in the record's order, labelled with the key.
std::vector<DrugDetailRow> saudiDetailRows(const DrugRecord& record);

// Records of the set, in data order, with the shown record's active ingredient ("Active_Ingredient",
// "Scientific Name") and another trade name; none when the ingredient is absent or ".".
std::vector<int> drugAlternatives(const DrugDataSet& drugs, const DrugRecord& shown);
// Egypt: records with the shown record's "Category" and another "Name"; none when that category is
// absent, "Unknown", "." or "Unavailable Category".
std::vector<int> similarDrugs(const DrugDataSet& drugs, const DrugRecord& shown);

// The favourites dialog's open action: the first record bearing this trade name, or -1.
int firstRecordNamed(const DrugDataSet& drugs, const QString& name);

// A price as the list sort reads it (the one price reader, core/drugs/price.h); 0 when absent or
// unreadable.
double drugPrice(DrugCountry country, const DrugRecord& record);
// The price badge of a list card and the chip of a result row: the price and the currency, unless the
// price text already names one ("SAR 11.90" stays as it is).
QString priceWithCurrency(DrugCountry country, const DrugRecord& record);

// The list page's sorts, ascending, in place; records with equal keys keep their order. Names compare
// by character code (capitals before small letters); a record without a name sorts as "".
void sortDrugsByName(const DrugDataSet& drugs, std::vector<int>& records);
void sortDrugsByPrice(const DrugDataSet& drugs, std::vector<int>& records);

// The image search: the trade name and " drug", encoded as one URI component, appended to the
// image search address (a build setting ending where the query goes).
QString imageSearchQuery(const QString& name);
QUrl imageSearchUrl(const QString& searchAddress, const QString& encodedQuery);

inline const QString kNoAlternativesText = QStringLiteral("No Alternative drugs found");
inline const QString kNoSimilarText = QStringLiteral("No similar drugs found");
inline constexpr int kDrugNoticeMs = 500;

} // namespace tolvanex
