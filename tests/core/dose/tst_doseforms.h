#pragma once

#include "core/dose/doserule.h"
#include "tst_dose.h"

#include <QStringList>
#include <cmath>
#include <functional>
#include <limits>

// An input the row does not give.
inline constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
inline std::optional<double> given(double v) {
    return std::isnan(v) ? std::nullopt : std::optional<double>(v);
}

// A dosing entry's members "unit" and "dose".
inline QString members(const char* unit, const char* dose) {
    return QStringLiteral(R"("unit":"%1","dose":"%2")").arg(QLatin1String(unit), QLatin1String(dose));
}
// The same for a vial or infusion record, with its "is_vial" text (none when null).
inline QString recordWithIsVial(const QString& entryMembers, const char* isVial = "yes") {
    return oneEntryRecord(
        entryMembers, isVial ? QStringLiteral(R"("is_vial":"%1")").arg(QLatin1String(isVial)) : QString());
}

// Runs the rule in both forms and compares each with its expected result. A check that stops the rule
// keeps the page's result box, and its message is the all-drugs text alone.
void checkBothForms(tolvanex::dose::DoseRule rule, const QString& record,
                    const tolvanex::dose::DoseInputs& in, const QString& pageText,
                    const QStringList& pageAlerts, const QString& allDrugsText);

// One row of a table with the columns record, weight, conc, pageText, pageAlerts and allDrugsText, and the
// form's amount columns, which amounts reads into the inputs: runs checkBothForms on it.
void checkRow(tolvanex::dose::DoseRule rule, const std::function<void(tolvanex::dose::DoseInputs&)>& amounts);

// Inhalers, vials and ampoules, infusions: one table per form, each row with the page's and the
// all-drugs form's result side by side.

class TestInhalerRule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rule_data();
    void rule();
};

class TestVialRule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rule_data();
    void rule();
};

class TestInfusionRule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rule_data();
    void rule();
};

// The three forms' pages without widgets: lookup, amount fields, and the amounts reaching the rule.
class TestAmountPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void exactKeyOnly();
    void amountFieldsFollowTheRecord();
    void sessionHandsAmountsToTheRule();
};
