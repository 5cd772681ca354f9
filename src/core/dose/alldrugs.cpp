/*
 * Calculates the dose of a drug picked from the combined name lists and prepares the texts and
 * icons shown with it. A drug's sourceFile selects its form, and the form selects the calculator
 * file, the dose rule and the amount fields. calculateDrug fetches the record and passes it to
 * calculateDrugWith, which can also be called with a record already at hand. Failures travel as a
 * DrugOutcome carrying a message, so callers handle one type for both cases.
 */
#include "core/dose/alldrugs.h"

#include "core/crypto/encrypteddatafile.h"
#include "core/dose/amountfields.h"
#include "core/dose/doseforms.h"
#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"
#include "core/dose/selecteddrugstate.h"
#include "core/dose/selectionpages.h"

namespace tolvanex::dose {

namespace {

struct NameListForm {
    const char* file;
    CalcForm form;
};

// Ties each name list to the form that calculates its drugs. The order here is also the order in
// which allDrugsNameLists returns the paths.
const NameListForm kLists[] = {
    {"all syrup names without vitamins.json", CalcForm::AllSyrup},
    {"all infusions.json", CalcForm::Infusion},
    {"inhalers.json", CalcForm::Inhaler},
    {"allvials.json", CalcForm::Injection},
    {"oraldrops.json", CalcForm::OralDrops},
    {"sachets.json", CalcForm::Sachets},
    {"supp.json", CalcForm::Supp},
    {"vitamins.json", CalcForm::Vitamins},
};

// A record that is not an object, or lacks the key, gives an empty string. The test comes first
// because looking up a key in a const record requires it to exist.
QString textOf(const Json& record, const char* key) {
    if (!record.is_object() || !record.contains(key))
        return {};
    return json::displayText(record[key]);
}

} // namespace

// The source path is kept with the names because the form, the record and the amount fields are
// all found through it later.
MultiDrug multiDrugFrom(const Json& record, const QString& sourceFile) {
    return {textOf(record, kTradeName), textOf(record, kActiveName), readConcentration(record), sourceFile};
}

std::optional<CalcForm> formOfNameList(const QString& sourceFile) {
    for (const NameListForm& l : kLists) {
        // The whole path must match what calcNamesPath makes of the file name; a bare file name
        // matches only if that function returns it unchanged.
        if (sourceFile == calcNamesPath(l.file))
            return l.form;
    }
    return std::nullopt;
}

const std::vector<QString>& allDrugsNameLists() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<QString> lists = [] {
        std::vector<QString> v;
        for (const NameListForm& l : kLists)
            v.push_back(calcNamesPath(l.file));
        return v;
    }();
    return lists;
}

// Decides which of the drug's two names fetchAllDrugsRecord looks for: the trade name for
// vitamins, the active name for every other list.
bool looksUpByTradeName(const QString& sourceFile) {
    return sourceFile == calcNamesPath("vitamins.json");
}

// Goes from name list to form, from form to calculator file, from file to key and from key to
// record, stopping at the first step that fails. Each failure gets the same prefix, and
// calculateDrug puts "Error: " before that.
Result<Json> fetchAllDrugsRecord(const MultiDrug& drug) {
    const QString name = looksUpByTradeName(drug.sourceFile) ? drug.tradeName : drug.activeName;
    const auto failed = [](const QString& text) {
        return Failure{QStringLiteral("Exception: Error fetching drug data: ") + text};
    };
    const auto form = formOfNameList(drug.sourceFile);
    if (!form)
        return failed(QStringLiteral("Decrypted file path not found for ") + drug.sourceFile);
    const QString fileName = fixedCalculatorFile(*form);
    const Result<CalculatorFile> file = CalculatorFile::open(fileName);
    if (!file)
        return failed(file.error());
    // The key must equal the name under KeyTest::Equal; the name in the failure text is the one
    // searched for, which for vitamins is the trade name.
    const auto key = file->findKey(name, KeyTest::Equal);
    if (!key)
        return failed(QStringLiteral("Exception: Drug data not found for ") + name + QStringLiteral(" in ") +
                      fileName);
    Result<Json> record = file->record(*key);
    return record ? std::move(record) : failed(record.error());
}

// A missing value and one that displays as empty both read as "no"; other values are returned as
// displayed.
QString isVialOf(const Json& record) {
    const QString v = textOf(record, "is_vial");
    return v.isEmpty() ? QStringLiteral("no") : v;
}

bool showsSolventField(const MultiDrug& drug, const Json* record) {
    const auto form = formOfNameList(drug.sourceFile);
    // The card asks for what the drug's own page asks for: a solvent exactly when the rule reads one (a
    // record without "is_vial" takes one too). A record that did not load asks for nothing (its card
    // shows the failure).
    return form && record && amountFieldsFor(*form, *record).solvent;
}

// Follows the same rule as the solvent field: an unlisted source or a null record shows no field.
bool showsDrugAmountField(const MultiDrug& drug, const Json* record) {
    const auto form = formOfNameList(drug.sourceFile);
    return form && record && amountFieldsFor(*form, *record).drugAmount;
}

// Fills lines and result from the same message, so both views of the outcome agree. hasError is
// set outright, whatever the wording.
void DrugOutcome::setMessage(const QString& message) {
    DoseLines written;
    written.message(message);
    lines = written.take();
    result = message;
    hasError = true;
}

DrugOutcome calculateDrugWith(const Json& record, const MultiDrug& drug, const AllDrugsInputs& inputs,
                              const CardAmounts& amounts) {
    DrugOutcome out;
    const auto form = formOfNameList(drug.sourceFile);
    const DoseFormSpec* spec = form ? doseFormSpec(*form) : nullptr;
    // Set before the early return, so an outcome without a calculator carries it too. A chosen 0
    // counts as an age, so the flag needs both values unset; an unlisted source compares unequal
    // and gives false.
    out.dropsAgeAlert = form == CalcForm::OralDrops && !inputs.years && !inputs.months;
    if (!spec || !spec->rule) {
        out.setMessage(QStringLiteral("Error: No calculator for ") + drug.sourceFile);
        return out;
    }
    DoseInputs in;
    in.weight = inputs.weight;
    in.years = inputs.years.value_or(0);
    in.months = inputs.months.value_or(0);
    // Keeps an unset age apart from a newborn's: both cases pass 0 years and 0 months, but only a
    // chosen 0 makes this true.
    in.ageGiven = inputs.years || inputs.months;
    in.concentration = drug.concentration;
    // The amounts of a card that shows no such field stay as the page form has them: not typed.
    if (showsSolventField(drug, &record) && amounts.solvent.isPositive())
        in.solventAmount = amounts.solvent;
    // Like the solvent, an amount of zero or less is not passed on, and the default in DoseInputs
    // stands.
    if (showsDrugAmountField(drug, &record) && amounts.drugAmount.isPositive())
        in.drugAmount = amounts.drugAmount;
    out.lines = spec->rule(record, in, DoseMode::AllDrugs).lines;
    out.result = linesText(out.lines);
    // The fallback text replaces a missing key only. A key that is present is copied with its JSON
    // type, since informationText formats strings and objects differently.
    auto info = [&](const char* key, const char* none) {
        return record.contains(key) ? record[key] : Json(std::string(none));
    };
    out.precautions = info(kPrecautions, "No precautions available");
    out.contraindications = info(kContraindications, "No contraindications available");
    out.g6pd = info(kG6pd, "No G6PD deficiency information available");
    // Rules report problems within their text, so the flag comes from searching for "Error", case
    // included.
    out.hasError = out.result.contains(QLatin1String("Error"));
    return out;
}

DrugOutcome calculateDrug(const MultiDrug& drug, const AllDrugsInputs& inputs, const CardAmounts& amounts) {
    const Result<Json> record = fetchAllDrugsRecord(drug);
    if (!record) {
        DrugOutcome out;
        out.setMessage(QStringLiteral("Error: ") + record.error());
        out.precautions = Json("Error fetching precautions");
        out.contraindications = Json("Error fetching contraindications");
        out.g6pd = Json("Error fetching G6PD deficiency information");
        // Worked out again here because calculateDrugWith, which otherwise sets it, does not run
        // without a record.
        out.dropsAgeAlert =
            formOfNameList(drug.sourceFile) == CalcForm::OralDrops && !inputs.years && !inputs.months;
        return out;
    }
    return calculateDrugWith(record.value(), drug, inputs, amounts);
}

// An object becomes one bulleted line per key, such as "• key: value", and an empty object gives
// an empty text. Null, numbers, booleans and arrays get the fallback sentence.
QString informationText(const Json& value) {
    if (value.is_string())
        return json::displayText(value);
    if (value.is_object()) {
        QStringList lines;
        for (auto it = value.begin(); it != value.end(); ++it)
            lines << QStringLiteral("• ") + QString::fromStdString(it.key()) + QStringLiteral(": ") +
                         json::displayText(it.value());
        return lines.join(QLatin1Char('\n'));
    }
    return QStringLiteral("No data available");
}

// Splits each line into spans of one style. An age note takes precedence over a label, and a label
// over a warning, so the warning style appears only on lines with neither.
std::vector<AllDrugsSpanText> allDrugsResultSpans(const std::vector<DoseLine>& lines) {
    std::vector<AllDrugsSpanText> spans;
    for (const DoseLine& line : lines) {
        if (!line.ageNote.isEmpty()) {
            // No newline is added in this case, so the note continues directly after the text; the
            // other two cases end their line themselves.
            spans.push_back({line.label + line.text, AllDrugsSpan::Plain});
            spans.push_back({line.ageNote, AllDrugsSpan::AgeNote});
        } else if (!line.label.isEmpty()) {
            // A label "Dose: " with the text "5 ml" gives the label span "Dose: " and the plain
            // span "5 ml" with a newline.
            spans.push_back({line.label, AllDrugsSpan::Label});
            spans.push_back({line.text + QLatin1Char('\n'), AllDrugsSpan::Plain});
        } else {
            spans.push_back(
                {line.text + QLatin1Char('\n'), line.warning ? AllDrugsSpan::Warning : AllDrugsSpan::Plain});
        }
    }
    return spans;
}

QString titleOfNameList(const QString& sourceFile) {
    static const std::pair<const char*, const char*> kTitles[] = {
        {"syrup", "Syrup & Susp."},        {"drops", "Oral Drops"},      {"vials", "Vials & Amps"},
        {"supp", "Suppositories"},         {"inhalers", "Inhalational"}, {"sachets", "Sachets"},
        {"infusions", "Drips / Infusions"}};
    // The first word found anywhere in the path wins, case included: "oraldrops.json" matches
    // "drops" and "allvials.json" matches "vials". A path with none of the words gets "default".
    for (const auto& [word, title] : kTitles) {
        if (sourceFile.contains(QLatin1String(word)))
            return QString::fromLatin1(title);
    }
    return QStringLiteral("default");
}

// Expects the exact titles that titleOfNameList returns, so a title changed there must be changed
// here too. Other titles, "default" among them, get the syrup icon.
QString iconOfTitle(const QString& title) {
    static const std::pair<const char*, const char*> kIcons[] = {
        {"Syrup & Susp.", "syrup.jfif"},     {"Oral Drops", "drops.jfif"},
        {"Vials & Amps", "vials.jfif"},      {"Suppositories", "supp.jfif"},
        {"Inhalational", "inhalation.jfif"}, {"Sachets", "sachets.jfif"},
        {"Drips / Infusions", "Drips.jfif"}};
    for (const auto& [t, icon] : kIcons) {
        if (title == QLatin1String(t))
            return QStringLiteral("assets/icons/") + QLatin1String(icon);
    }
    return QStringLiteral("assets/icons/syrup.jfif");
}

} // namespace tolvanex::dose
