/*
 * Builds the help texts of the Egyptian and the Saudi drug search from one template, so their
 * wording stays the same apart from field names and currency. Each public function fills in its
 * own terms and returns a fresh copy; the Saudi one then extends the last section with a note on
 * the data's source.
 */
#include "ui/drugs/drugsearchhelp.h"

namespace tolvanex {

namespace {

const QString kGeneralHeading = QStringLiteral("📌 General Search (Enabled)");
const QString kFieldHeading = QStringLiteral("🔍 Specific Field Search (Disabled)");
const QString kTipsHeading = QStringLiteral("💡 Tips:");

// fields: "Name, Active Ingredient, Company, and Category"; nameField: "Name"; currency: "E£".
SearchHelpContent drugSearchHelp(const QString& fields, const QString& nameField, const QString& currency) {
    SearchHelpContent c;
    // Each entry is a heading followed by its lines. The tips must stay last, because
    // saudiDrugSearchHelp adds to whichever section is at the end. With "Trade Name" and "SAR" the
    // price tip reads "For prices, search by Trade Name to see the SAR price".
    c.sections = {
        {kGeneralHeading,
         {QStringLiteral("• Searches across all fields: ") + fields,
          QStringLiteral("• Shows results where any field matches your search term"),
          QStringLiteral("• Best for quick searches when you're not sure which field contains your term")}},
        {kFieldHeading,
         {QStringLiteral("• Searches only in your selected field from the dropdown"),
          QStringLiteral("• \"Start\" option: Finds items where the field begins with your search term"),
          QStringLiteral("• \"Anywhere\" option: Finds items containing your term anywhere in the field"),
          QStringLiteral("• Best when you know exactly which field to search (e.g., searching by exact ") +
              nameField + QLatin1Char(')')}},
        {kTipsHeading,
         {QStringLiteral("• Use general search first, then refine with specific field search if needed"),
          QStringLiteral("• For prices, search by ") + nameField + QStringLiteral(" to see the ") + currency +
              QStringLiteral(" price"),
          QStringLiteral("• Add drugs to custom sets using the + button in search results")}},
    };
    return c;
}

} // namespace

SearchHelpContent egyptDrugSearchHelp() {
    return drugSearchHelp(QStringLiteral("Name, Active Ingredient, Company, and Category"),
                          QStringLiteral("Name"), QStringLiteral("E£"));
}

SearchHelpContent saudiDrugSearchHelp() {
    SearchHelpContent c =
        drugSearchHelp(QStringLiteral("Trade Name, Scientific Name, Marketing Company, and Product type"),
                       QStringLiteral("Trade Name"), QStringLiteral("SAR"));
    // last() needs a list that is not empty, which the template's three sections ensure. The empty
    // string puts a blank line between the tips and the note.
    c.sections.last().lines << QString()
                            << QStringLiteral(
                                   "All drug data has been collected from SFDA (The Saudi Food and "
                                   "Drug Authority).");
    return c;
}

} // namespace tolvanex
