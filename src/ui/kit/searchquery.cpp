/*
 * Caps a search field's input through the line edit's own limit.
 */
#include "ui/kit/searchquery.h"

#include <QLineEdit>

namespace tolvanex {

void capSearchQuery(QLineEdit* field) {
    if (field)
        field->setMaxLength(kMaxSearchQueryLength);
}

} // namespace tolvanex
