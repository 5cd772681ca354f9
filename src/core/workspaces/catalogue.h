#pragma once

#include <QList>
#include <QString>

// The pages the two workspace modes offer: which, in what order, under which label and tab icon.

namespace tolvanex {

// An entry is identified by its label inside one mode.
enum class CataloguePage {
    PrescriptionsEgypt,
    PrescriptionsSaudi,
    PediatricCalculator,
    Web,
    DrugCategories,
    DrugSearchEgypt,
    DrugSearchSaudi,
    Mindmaps,
    Lab,
    Dictionary,
    Exam,
    Conditions,
    Interactions,
    MultiDrugCalculator,
};

struct CatalogueEntry {
    QString label;
    CataloguePage page;
};

// The productive picker's rows and the floating picker's options, in their order.
QList<CatalogueEntry> productiveCatalogue();
QList<CatalogueEntry> floatingCatalogue();
// The material icon name of a tab label: exact, case-insensitive keyword match, "web" otherwise.
QString tabIconName(const QString& label);

} // namespace tolvanex
