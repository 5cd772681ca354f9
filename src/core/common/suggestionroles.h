#pragma once

// The roles of a suggestion list's item model, as the type-ahead field's rows read them: the display role
// is the suggestion itself (what choosing the row hands on), and a row may show lines under it.

#include <Qt>

namespace tolvanex {

enum SuggestionRole {
    SuggestionSubtitleRole = Qt::UserRole + 0x200, // the lines under the suggestion; "" for none
    SuggestionLinesRole,                           // how many lines the row shows, its subtitle's included
};

} // namespace tolvanex
