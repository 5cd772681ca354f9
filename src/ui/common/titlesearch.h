#pragma once

// The search block of the pages that search one text per item (mind maps, dictionaries): the search
// controls with "General Search: " and Start / Anywhere, and below them a type-ahead field whose
// trailing search-off button takes the keyboard focus away, which closes the suggestions. Suggestions
// show as cards.

#include "core/common/searchmode.h"

#include <QString>

class QAction;
class QWidget;

namespace tolvanex {

class SearchControls;
class TypeAheadField;

struct TitleSearch {
    SearchControls* controls = nullptr;
    TypeAheadField* field = nullptr;
};

// The trailing search-off button of a search field: it takes the keyboard focus away, which closes the
// suggestions; the typed text stays.
QAction* addSearchOffAction(TypeAheadField* field);

// fromBeginning: where the Start / Anywhere choice starts.
TitleSearch makeTitleSearch(QWidget* parent, const QString& fieldName, const QString& label,
                            bool fromBeginning = true);

} // namespace tolvanex
