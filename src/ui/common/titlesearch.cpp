/*
 * Assembles search controls without a field chooser around a suggestion field, and gives such a
 * field an action that closes its popup and drops focus.
 */
#include "ui/common/titlesearch.h"

#include "ui/common/searchcontrols.h"
#include "ui/kit/icons.h"
#include "ui/kit/typeaheadfield.h"

#include <QAction>

namespace tolvanex {

TitleSearch makeTitleSearch(QWidget* parent, const QString& fieldName, const QString& label,
                            bool fromBeginning) {
    SearchControlsConfig config;
    config.switchLabel = QStringLiteral("General Search: ");
    config.fieldChooser = SearchControlsConfig::FieldChooser::None;
    config.initial.searchFromBeginning = fromBeginning;
    TitleSearch s;
    s.controls = new SearchControls(config, parent);
    s.field = new TypeAheadField(s.controls);
    s.field->setObjectName(fieldName);
    s.field->setSuggestionCards(true);
    s.controls->setSearchField(s.field);
    // Comes after setSearchField(), whose styling sets the placeholder to "Search" and would
    // overwrite the label.
    s.field->setPlaceholderText(label);
    addSearchOffAction(s.field);
    return s;
}

QAction* addSearchOffAction(TypeAheadField* field) {
    QAction* unfocus = field->addAction(Icons::material("search_off"), QLineEdit::TrailingPosition);
    unfocus->setObjectName("searchOffAction");
    unfocus->setToolTip(QStringLiteral("Close suggestions"));
    // The field is also the connection's context, so the lambda cannot run once the field is
    // destroyed.
    QObject::connect(unfocus, &QAction::triggered, field, [field] {
        field->hidePopup();
        field->clearFocus();
    });
    return unfocus;
}

} // namespace tolvanex
