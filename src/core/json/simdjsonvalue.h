#pragma once

// What the readers that walk simdjson's tape themselves share with parse() (core only: nothing outside
// core names simdjson).

#include "core/json/jsonutil.h"

#include <simdjson.h>
#include <string_view>
#include <vector>

namespace tolvanex::json {

// Our document of a value simdjson parsed, built as parse() builds it (members in file order, a
// repeated key in its first place with its last value, non-negative integers unsigned). depth counts
// the lists and objects around value; deeper than maxDepth throws JsonError as parse() does.
Json fromParsed(simdjson::dom::element value, int depth);

// Cuts the list that opens at text[open] at top-level commas, about every step bytes. Returns the
// element ranges of the pieces, or nothing when the text is not one well-nested list with only blanks
// after it. A piece that is not well formed is left for the parser to refuse.
std::vector<std::string_view> listPieces(std::string_view text, size_t open, size_t step);

} // namespace tolvanex::json
