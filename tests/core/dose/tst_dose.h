#pragma once

#include "core/dose/doserule.h"
#include "core/json/jsonutil.h"

#include <QObject>
#include <QRegularExpression>
#include <QTest>
#include <string_view>

// Test documents are written as raw string literals.
inline tolvanex::Json J(const char* text) {
    return tolvanex::json::parse(std::string_view(text));
}
inline tolvanex::Json J(const QString& text) {
    return tolvanex::json::parse(text);
}

// A record of one entry "K" with notes "N", the three information texts (which the rules drop) and any
// further members, written as JSON ("\"is_vial\":\"no\"").
inline QString oneEntryRecord(const QString& entryMembers, const QString& extra = QString()) {
    return QStringLiteral(R"({"Precautions":"p","K":{)") + entryMembers +
           QStringLiteral(R"(,"notes":"N"},"Contraindications":"c","G6PD Deficiency":"g")") +
           (extra.isEmpty() ? QString() : QStringLiteral(",") + extra) + QStringLiteral("}");
}

// Every dose a result text shows can be given: above 0, short enough for the line, and a number (never
// "-", "inf" or "nan" in its place).
inline void verifyShowable(const QString& text) {
    static const QRegularExpression dose(QStringLiteral(": [Dd]ose: ([^ ,]+)(?: to ([^ ,]+))?"));
    for (auto it = dose.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
            const QString n = m.captured(i);
            bool ok = false;
            const double v = n.toDouble(&ok);
            QVERIFY2(ok && v > 0 && v < 100000 && n.size() <= 8, qPrintable(n + " in: " + text));
        }
    }
    static const QRegularExpression noNumber(QStringLiteral("\\b(inf|nan)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!noNumber.match(text).hasMatch(), qPrintable(text));
}

// The texts the rules write, written out once for every table.
inline const QString kInvalidK = QStringLiteral("Error: Invalid dose value for K.");
inline const QString kNoWeight = QStringLiteral("Error: Please enter a valid patient weight.");
inline const QString kNoConcK =
    QStringLiteral("K: Error: No valid concentration for this drug, dose not calculated.");

// The note after the line of an entry whose "age_specific" is "yes", with its "age_range" and that range
// read in words (each absent where the entry gives none): as the page writes it, and as the all-drugs
// form writes it, each piece closed by a line break.
inline QString pageAgeNote(const char* range = nullptr, const char* reading = nullptr) {
    QString note = QStringLiteral(",\n Is it Age specific ? : Yes");
    if (range)
        note += QStringLiteral(", Age range: ") + QLatin1String(range);
    if (reading)
        note += QStringLiteral(" ") + QLatin1String(reading);
    return note;
}
inline QString cardAgeNote(const char* range = nullptr, const char* reading = nullptr) {
    QString note = QStringLiteral(",\n Is it Age specific ? : Yes\n");
    if (range)
        note += QStringLiteral(", Age range: ") + QLatin1String(range) + QStringLiteral("\n");
    if (reading)
        note += QStringLiteral(" ") + QLatin1String(reading) + QStringLiteral("\n");
    return note;
}

// The months of a row that leaves both age fields empty.
inline constexpr int kNoAge = -1;

// One row of a table with the columns allDrugs, record, weight, months, conc (NaN: none), text and alerts:
// runs rule in the row's form and compares its text and alerts. Returns the result for further checks.
tolvanex::dose::DoseResult checkFormRow(tolvanex::dose::DoseRule rule);

class TestDoseText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void doseTexts_data();
    void doseTexts();
    void spans_data();
    void spans();
    void ageNotes_data();
    void ageNotes();
    void ageToWeight_data();
    void ageToWeight();
    void selectorNeedsAPicker();
};

class TestSyrupRule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rule_data();
    void rule();
    void needsAge();
};

class TestSelectedDrug : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void concentration_data();
    void concentration();
    void writers();
    void categoryFlagDecides();
    void keyLookup();
    void suggestions_data();
    void suggestions();
    void favouriteRecord();
};

class TestCalculatorSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void numberFields_data();
    void numberFields();
    void refusalStandsUntilSomethingIsTakenAway();
    void refusalHoldsBackTheDose();
    void openingShowsFirstKey();
    void doseChecksWeightThenRecord();
    void rangeEntryAsksForAgeAndKeepsTypedWeight();
    void estimatedWeightFollowsTheAge();
    void cancelledAgeStops();
    void drugIsTakenOnceAtOpening();
    void informationButtons();
    void colouring();
    void bundledCalculatorFiles();
    void loadFailures();
    void categoryAndVitaminLoadFailures();
    void oralDropsCalculateOnce();
};

class TestFormRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void syrupFamily_data();
    void syrupFamily();
    void oralDrops_data();
    void oralDrops();
    void sachets_data();
    void sachets();
    void suppositories_data();
    void suppositories();
};

// What every form's result lines may show (tst_shownfigures.cpp).
QObject* shownFiguresTest();
