#pragma once

// Parsing large JSON lists (the drug data sets) on several threads, and cutting a large list or object
// into its items so that it can be read a run of items at a time.

#include "core/json/jsonutil.h"

#include <string_view>
#include <vector>

namespace tolvanex::json {

// The same document and the same JsonError as parse(text). A large text whose top level is a list is cut
// between elements into up to maxThreads pieces (0: one per processor this process may use), parsed at
// once on the worker pool's free threads and the calling thread (runStretches); anything else, or any
// piece that does not parse, goes through parse() as a whole.
Json parseList(std::string_view text, unsigned maxThreads = 0);

// Cuts the list that opens at text[open] at top-level commas, about every step bytes. Returns the
// element ranges of the pieces, or nothing when the text is not one well-nested list with only blanks
// after it. A piece that is not well formed is left for the parser to refuse.
std::vector<std::string_view> listPieces(std::string_view text, size_t open, size_t step);

// The items of the list or object that opens at text[open], each element or member ("key": value) with
// the blanks around it, in order; nothing when the text is not one well-nested list or object with only
// blanks after it. An empty container is one blank item; an item left blank between commas hides a
// stray comma. An item that is not well formed is left for the parser to refuse.
std::vector<std::string_view> topLevelItems(std::string_view text, size_t open);

} // namespace tolvanex::json
