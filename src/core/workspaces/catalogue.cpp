/*
 * Supplies the two fixed lists of pages a user can open, each pairing a label with a page, and
 * picks an icon from a label. The lists are built anew on each call, so a caller may change its
 * copy freely. The icon lookup sees only the label text, not the page, so labels and the keyword
 * table have to be kept in step.
 */
#include "core/workspaces/catalogue.h"

#include <QStringList>

namespace tolvanex {

// Labels are separate from page values: "DUVA" opens the Exam page, and "Ultra Ped. Calc." the
// MultiDrugCalculator.
QList<CatalogueEntry> productiveCatalogue() {
    using P = CataloguePage;
    return {
        {QStringLiteral("Prescriptions EGY"), P::PrescriptionsEgypt},
        {QStringLiteral("Prescriptions KSA"), P::PrescriptionsSaudi},
        {QStringLiteral("Ped. Calc."), P::PediatricCalculator},
        {QStringLiteral("Drugs Search EGY"), P::DrugSearchEgypt},
        {QStringLiteral("Drugs Search KSA"), P::DrugSearchSaudi},
        {QStringLiteral("Lab"), P::Lab},
        {QStringLiteral("Mindmaps"), P::Mindmaps},
        {QStringLiteral("Dictionary"), P::Dictionary},
        {QStringLiteral("EGY Drugs DB"), P::DrugCategories},
        {QStringLiteral("DUVA"), P::Exam},
        {QStringLiteral("Drugs Interactions"), P::Interactions},
        {QStringLiteral("Conditions"), P::Conditions},
        {QStringLiteral("Ultra Ped. Calc."), P::MultiDrugCalculator},
    };
}

// Holds the same pages as productiveCatalogue plus Web, in another order. DrugCategories also has
// a different label here, so a label found in one list may be absent from the other.
QList<CatalogueEntry> floatingCatalogue() {
    using P = CataloguePage;
    return {
        {QStringLiteral("Prescriptions EGY"), P::PrescriptionsEgypt},
        {QStringLiteral("Prescriptions KSA"), P::PrescriptionsSaudi},
        {QStringLiteral("Ped. Calc."), P::PediatricCalculator},
        {QStringLiteral("Web"), P::Web},
        {QStringLiteral("Drugs DB EGY"), P::DrugCategories},
        {QStringLiteral("Drugs Search EGY"), P::DrugSearchEgypt},
        {QStringLiteral("Drugs Search KSA"), P::DrugSearchSaudi},
        {QStringLiteral("Mindmaps"), P::Mindmaps},
        {QStringLiteral("Lab"), P::Lab},
        {QStringLiteral("Dictionary"), P::Dictionary},
        {QStringLiteral("DUVA"), P::Exam},
        {QStringLiteral("Conditions"), P::Conditions},
        {QStringLiteral("Drugs Interactions"), P::Interactions},
        {QStringLiteral("Ultra Ped. Calc."), P::MultiDrugCalculator},
    };
}

QString tabIconName(const QString& label) {
    struct Row {
        QStringList keywords;
        const char* icon;
    };
    // Keywords are written in lower case because the label is lowered before the comparison; one
    // with a capital would never match.
    static const QList<Row> rows = {
        {{"web"}, "public"},
        {{"prescriptions", "prescriptions egy", "prescriptions ksa", "rx egy", "rx ksa"}, "medication"},
        {{"ped. calc.", "ultra ped. calc.", "ped calc", "ultra ped"}, "calculate"},
        {{"drugs search", "drugs search egy", "drugs search ksa", "egy drugs db", "drugs egy", "drugs ksa",
          "egy db"},
         "search"},
        {{"lab"}, "science"},
        {{"mindmaps"}, "account_tree"},
        {{"dictionary"}, "menu_book"},
        {{"duva"}, "numbers"},
        {{"drugs interactions", "interactions"}, "merge"},
        {{"conditions"}, "medical_services"},
    };
    const QString key = label.toLower();
    // QStringList::contains compares whole strings, so "Lab" matches "lab" but "Lab results" does
    // not. No keyword stands in two rows, so row order does not affect the result.
    for (const Row& row : rows)
        if (row.keywords.contains(key))
            return QString::fromLatin1(row.icon);
    // A label with no keyword gets this fallback, which differs from the "public" icon of the
    // "Web" label.
    return QStringLiteral("web");
}

} // namespace tolvanex
