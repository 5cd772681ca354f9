#pragma once

// One rule for every field that searches: the query is at most kMaxSearchQueryLength long.

class QLineEdit;

namespace tolvanex {

// The longest query, in UTF-16 code units: a text typed or pasted beyond it is cut there, so a huge
// paste never holds the UI thread over every record searched.
inline constexpr int kMaxSearchQueryLength = 256;

// Makes `field` a field that searches under that rule. SearchControls::setSearchField, styleSearchField
// and TypeAheadField do it; a search field of a page's own calls it.
void capSearchQuery(QLineEdit* field);

} // namespace tolvanex
