#pragma once

// Parsing large JSON lists (the drug data sets) on several threads, and cutting a large list or object
// into its items so that it can be read a run of items at a time.

#include "core/json/jsonutil.h"

#include <cstddef>
#include <cstdint>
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

// The same items a stretch of the text at a time, so that a reader parses each stretch while it is
// still in the cache: what cut() appends, put together, is what topLevelItems gives, and a text it
// gives nothing for is Refused (found as the cut reaches the fault, or the text's end).
class ItemCutter {
public:
    enum State { Cutting, Closed, Refused };
    ItemCutter(std::string_view text, size_t open);
    // Cuts on through about `bytes` more of the text, appending the items it ends to `items`.
    State cut(size_t bytes, std::vector<std::string_view>& items);
    State state() const { return _place.state; }

    // Where the cut stands between two calls.
    struct Place {
        size_t at;    // the next byte to read (a block's first, 64 bytes at a time)
        size_t start; // the start of the item being cut
        char closing;
        int64_t depth = 0;
        uint64_t insideBefore = 0; // all ones when the next block begins inside a string
        bool escapedFirst = false; // its first byte is escaped
        State state = Cutting;
    };

private:
    std::string_view _text;
    Place _place;
};

} // namespace tolvanex::json
