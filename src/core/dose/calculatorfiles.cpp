#include "core/dose/calculatorfiles.h"

#include "core/crypto/encrypteddatafile.h"

namespace tolvanex::dose {

QString assetResourcePath(const QString& assetPath) {
    return QStringLiteral(":/") + assetPath;
}

QString calcNamesPath(const char* fileName) {
    return QStringLiteral("assets/calc_names/") + QString::fromUtf8(fileName);
}

const std::vector<CategoryFiles>& syrupCategoryFiles() {
    static const std::vector<CategoryFiles> files = [] {
        const char* stems[] = {"antibiotics",  "anti_viral", "antifungal", "anti_inflammatory",
                               "Anthelmintic", "git",        "resp",       "cold_allergy",
                               "cortico",      "vitamins",   "cns",        "urine_inc"};
        std::vector<CategoryFiles> out;
        for (const char* stem : stems) {
            const QString s = QString::fromLatin1(stem);
            out.push_back({QStringLiteral("assets/calc_names/") + s + QStringLiteral(".json"),
                           QStringLiteral("assets/calc_names/") + s + QStringLiteral("_calc.json")});
        }
        return out;
    }();
    return files;
}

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

std::optional<std::string> findRecordKey(const Json& file, const QString& lookupName, KeyTest test) {
    if (!file.is_object())
        return std::nullopt;
    const QString wanted = normalizeLookupName(lookupName);
    for (auto it = file.begin(); it != file.end(); ++it) {
        const QString key = normalizeLookupName(json::toQString(it.key()));
        if (test == KeyTest::Equal ? key == wanted : key.startsWith(wanted))
            return it.key();
    }
    return std::nullopt;
}

Json readEncryptedAsset(const QString& assetPath) {
    const QByteArray text = json::readBytes(assetResourcePath(assetPath));
    return json::parse(_decryptJsonBytes(text));
}

} // namespace tolvanex::dose
