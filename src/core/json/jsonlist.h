#pragma once

// Parsing large JSON lists (the drug data sets) on several threads.

#include "core/json/jsonutil.h"

#include <string_view>

namespace tolvanex::json {

// The same document and the same JsonError as parse(text). A large text whose top level is a list is cut
// between elements and the pieces are parsed at once on up to maxThreads threads (0: one per core);
// anything else, or any piece that does not parse, goes through parse() as a whole.
Json parseList(std::string_view text, unsigned maxThreads = 0);

} // namespace tolvanex::json
