/*
 * Turns a dosage form or name list and a drug's lookup name into that drug's dose record. A form
 * or list gives an asset path, readAsset reads, decrypts and parses the asset, and keyFits
 * compares normalized names with the file's keys. findRecordKey searches a whole Json document,
 * while CalculatorFile keeps the parsed text and converts only the one record asked for. findKey
 * returns the key as the file spells it and record needs that spelling, so findKey comes first.
 */
#include "core/dose/calculatorfiles.h"

#include "core/crypto/encrypteddatafile.h"
#include "core/json/jsondom.h"

namespace tolvanex::dose {

QString assetResourcePath(const QString& assetPath) {
    return QStringLiteral(":/") + assetPath;
}

QString calcNamesPath(const char* fileName) {
    return QStringLiteral("assets/calc_names/") + QString::fromUtf8(fileName);
}

const std::vector<CategoryFiles>& syrupCategoryFiles() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // entries in it stay valid.
    static const std::vector<CategoryFiles> files = [] {
        const char* stems[] = {"antibiotics",  "anti_viral", "antifungal", "anti_inflammatory",
                               "Anthelmintic", "git",        "resp",       "cold_allergy",
                               "cortico",      "vitamins",   "cns",        "urine_inc"};
        std::vector<CategoryFiles> out;
        for (const char* stem : stems) {
            const QString s = QString::fromLatin1(stem);
            // One stem gives both paths: "git" becomes "assets/calc_names/git.json" and
            // "assets/calc_names/git_calc.json".
            out.push_back({QStringLiteral("assets/calc_names/") + s + QStringLiteral(".json"),
                           QStringLiteral("assets/calc_names/") + s + QStringLiteral("_calc.json")});
        }
        return out;
    }();
    return files;
}

// The whole path must match, case included: a bare "git.json" gives nothing.
std::optional<QString> categoryCalculatorFile(const QString& nameList) {
    for (const CategoryFiles& c : syrupCategoryFiles()) {
        if (c.nameList == nameList)
            return c.calculatorFile;
    }
    return std::nullopt;
}

QString fixedCalculatorFile(CalcForm form) {
    switch (form) {
    case CalcForm::AllSyrup:
        return calcNamesPath("all_syrup_calc.json");
    case CalcForm::Vitamins:
        return calcNamesPath("vitamins_calc.json");
    case CalcForm::OralDrops:
        return calcNamesPath("calc_oraldrops.json");
    case CalcForm::Sachets:
        return calcNamesPath("calc_sachets.json");
    case CalcForm::Supp:
        return calcNamesPath("calc_supp.json");
    case CalcForm::Inhaler:
        return calcNamesPath("calc_inhalations.json");
    case CalcForm::Injection:
        return calcNamesPath("calc_inj.json");
    case CalcForm::Infusion:
        return calcNamesPath("calc_all infusions.json");
    // A syrup category has no single file, so it ends in the empty path below;
    // categoryCalculatorFile finds its file from the name list.
    case CalcForm::SyrupCategory:
        break;
    }
    return QString();
}

QString normalizeLookupName(const QString& name) {
    QString out = name;
    out.remove(QLatin1Char(' '));
    return out.toLower();
}

namespace {

// wanted is already a lookup name.
bool keyFits(std::string_view key, const QString& wanted, KeyTest test) {
    const QString name = normalizeLookupName(QString::fromUtf8(key.data(), qsizetype(key.size())));
    // An empty wanted fits any key under Prefix, since every string starts with the empty one, but
    // under Equal only a key that is itself empty or all spaces.
    return test == KeyTest::Equal ? name == wanted : name.startsWith(wanted);
}

// The asset's plain text, or why not. Every reader of the bundle's calculator files fails in these words.
template <typename Read> auto readAsset(const QString& assetPath, Read read) -> decltype(read(QByteArray())) {
    // read runs inside the try too, so an error thrown while parsing becomes a Failure just as one
    // from reading or decrypting does. The two specific handlers stand before std::exception so
    // that their own message() is the text used.
    try {
        return read(_decryptJsonBytes(json::readBytes(assetResourcePath(assetPath))));
    } catch (const JsonError& e) {
        return Failure{e.message()};
    } catch (const DecryptError& e) {
        return Failure{e.message()};
    } catch (const std::exception& e) {
        return Failure{QString::fromUtf8(e.what())};
    }
}

} // namespace

std::optional<std::string> findRecordKey(const Json& file, const QString& lookupName, KeyTest test) {
    if (!file.is_object())
        return std::nullopt;
    // Normalized once here, because keyFits normalizes only the key it is given.
    const QString wanted = normalizeLookupName(lookupName);
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (keyFits(it.key(), wanted, test))
            return it.key();
    }
    return std::nullopt;
}

Result<Json> readEncryptedAsset(const QString& assetPath) {
    return readAsset(assetPath, [](const QByteArray& plain) -> Result<Json> { return json::parse(plain); });
}

CalculatorFile::CalculatorFile(std::unique_ptr<json::Dom> dom)
    : _dom(std::move(dom)) {}
CalculatorFile::CalculatorFile(CalculatorFile&&) noexcept = default;
CalculatorFile& CalculatorFile::operator=(CalculatorFile&&) noexcept = default;
// The destructor and the moves are defined here because the header only declares json::Dom, and
// unique_ptr needs the complete type to delete it.
CalculatorFile::~CalculatorFile() = default;

Result<CalculatorFile> CalculatorFile::open(const QString& assetPath) {
    return readAsset(assetPath, [](const QByteArray& plain) -> Result<CalculatorFile> {
        auto dom = std::make_unique<json::Dom>(plain);
        // Checked once on opening, so that findKey and record can take the root as an object
        // without testing it again.
        if (!json::isObject(dom->root()))
            return Failure{QStringLiteral("calculator file must be a JSON object, not ") +
                           QString::fromLatin1(json::typeName(dom->root()))};
        return CalculatorFile(std::move(dom));
    });
}

// The key is returned as a string of its own, not as a view into the parsed text, so it can
// outlive this object.
std::optional<std::string> CalculatorFile::findKey(const QString& lookupName, KeyTest test) const {
    const QString wanted = normalizeLookupName(lookupName);
    for (const simdjson::dom::key_value_pair member : json::objectOf(_dom->root())) {
        if (keyFits(member.key, wanted, test))
            return std::string(member.key);
    }
    return std::nullopt;
}

Result<Json> CalculatorFile::record(const std::string& key) const {
    // The key is compared as spelled, without normalizing. If a file lists "A b" and then "ab",
    // findKey("ab") returns "A b" and this reads that one's record, not the record of "ab".
    const std::optional<json::DomElement> value = json::lastMember(json::objectOf(_dom->root()), key);
    if (!value)
        return Failure{QStringLiteral("missing key \"%1\"").arg(QString::fromStdString(key))};
    if (!json::isObject(*value))
        return Failure{QStringLiteral("dose record of %1 must be a JSON object, not %2")
                           .arg(QString::fromStdString(key), QString::fromLatin1(json::typeName(*value)))};
    return json::toJson(*value);
}

} // namespace tolvanex::dose
