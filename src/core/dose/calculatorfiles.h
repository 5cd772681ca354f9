#pragma once

// Where the calculators find their data: the dosage forms, their calculator files and name lists, and the
// loader that picks one drug's dose record out of a calculator file.

#include "core/base/result.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvanex::json {
class Dom;
}

namespace tolvanex::dose {

// The single-drug calculators, one per page.
enum class CalcForm {
    AllSyrup,
    SyrupCategory,
    Vitamins,
    OralDrops,
    Sachets,
    Supp,
    Inhaler,
    Injection,
    Infusion
};

// Asset paths as the program names them ("assets/calc_names/..."); the bundle holds them under ":/".
QString assetResourcePath(const QString& assetPath);

QString calcNamesPath(const char* fileName); // "assets/calc_names/" + fileName

struct CategoryFiles {
    QString nameList;       // the value globalCalcNames takes
    QString calculatorFile; // the syrup-category calculator's file for it
};
// The twelve syrup categories, in the menu's order.
const std::vector<CategoryFiles>& syrupCategoryFiles();
std::optional<QString> categoryCalculatorFile(const QString& nameList);

// The calculator file of a form that has one fixed file (every form but the syrup categories).
QString fixedCalculatorFile(CalcForm form);

// Lookup names match keys with every space removed and in lower case (tabs stay).
QString normalizeLookupName(const QString& name);
enum class KeyTest { Equal, Prefix };
// The first key in file order that fits.
std::optional<std::string> findRecordKey(const Json& file, const QString& lookupName, KeyTest test);

// An encrypted calculator file or name list read from the bundle, decrypted and decoded. A failure's text
// is fit to show after "An error occurred: ".
Result<Json> readEncryptedAsset(const QString& assetPath);

// A calculator file opened to pick one drug's record out of it: the decrypted text is read once, and
// only the record asked for becomes a document of ours.
class CalculatorFile {
public:
    // The encrypted asset read from the bundle, decrypted and read; it must be one object. A failure's
    // text is fit to show after "An error occurred: ".
    static Result<CalculatorFile> open(const QString& assetPath);

    CalculatorFile(CalculatorFile&&) noexcept;
    CalculatorFile& operator=(CalculatorFile&&) noexcept;
    ~CalculatorFile();

    // As findRecordKey on the file's document.
    std::optional<std::string> findKey(const QString& lookupName, KeyTest test) const;
    // The record filed under key (a key listed twice: its last listing), which must be an object.
    Result<Json> record(const std::string& key) const;

private:
    explicit CalculatorFile(std::unique_ptr<json::Dom> dom);
    std::unique_ptr<json::Dom> _dom;
};

} // namespace tolvanex::dose
