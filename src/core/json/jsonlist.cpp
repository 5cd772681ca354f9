#include "core/json/jsonlist.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace tolvanex::json {

namespace {

constexpr size_t minimumPieceSize = 256 * 1024;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAllBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), isBlank);
}

// The place of the first '"' or '\\' at or after `from` (text.size() when there is none). Eight bytes
// at a time: most texts run for several words without either.
size_t quoteOrBackslash(std::string_view text, size_t from) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    const char* data = text.data();
    size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        const uint64_t quotes = word ^ (ones * uint64_t('"'));
        const uint64_t slashes = word ^ (ones * uint64_t('\\'));
        // A zero byte in either marks a match; the lowest marked byte is always a true one.
        const uint64_t found = (((quotes - ones) & ~quotes) | ((slashes - ones) & ~slashes)) & highs;
        if (found)
            return i + size_t(std::countr_zero(found)) / 8;
    }
    for (; i < text.size(); ++i) {
        if (data[i] == '"' || data[i] == '\\')
            return i;
    }
    return text.size();
}

// Walks the list or object that opens at text[open] and calls cut(i) at every comma of its top level.
// Returns the place of the bracket that closes it, or npos when the text is not one well-nested list or
// object with only blanks after it. Mismatched brackets inside an item make that item fail its parse;
// only the closing one is never parsed, so it is checked here.
template <typename Cut> size_t walkTopLevel(std::string_view text, size_t open, const Cut& cut) {
    const char closing = text[open] == '[' ? ']' : '}';
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Strings are most of the text: jump to the quote that ends this one, stepping over each
            // escape (a backslash and the character after it).
            size_t end = i + 1;
            for (;;) {
                end = quoteOrBackslash(text, end);
                if (end >= text.size())
                    return std::string_view::npos;
                if (text[end] == '"')
                    break;
                end += 2;
            }
            i = end;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth == 0)
                return c == closing && isAllBlank(text.substr(i + 1)) ? i : std::string_view::npos;
        } else if (c == ',' && depth == 1) {
            cut(i);
        }
    }
    return std::string_view::npos;
}

} // namespace

namespace {

// The container's items cut at the top-level commas where cutHere(start, comma) says, the last piece
// ending at its closing bracket; nothing when walkTopLevel finds it not well nested.
template <typename CutHere>
std::vector<std::string_view> piecesOf(std::string_view text, size_t open, const CutHere& cutHere) {
    std::vector<std::string_view> result;
    size_t start = open + 1;
    const size_t close = walkTopLevel(text, open, [&](size_t comma) {
        if (cutHere(start, comma)) {
            result.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
    });
    if (close == std::string_view::npos)
        return {};
    result.push_back(text.substr(start, close - start));
    return result;
}

} // namespace

std::vector<std::string_view> listPieces(std::string_view text, size_t open, size_t step) {
    if (text[open] != '[')
        return {};
    return piecesOf(text, open, [step](size_t start, size_t comma) { return comma - start >= step; });
}

std::vector<std::string_view> topLevelItems(std::string_view text, size_t open) {
    if (text[open] != '[' && text[open] != '{')
        return {};
    return piecesOf(text, open, [](size_t, size_t) { return true; });
}

Json parseList(std::string_view text, unsigned maxThreads) {
    const size_t open = text.find_first_not_of(" \t\n\r");
    unsigned threads = maxThreads ? maxThreads : std::max(1u, std::thread::hardware_concurrency());
    threads = unsigned(std::min<size_t>(threads, text.size() / minimumPieceSize));
    if (threads < 2 || open == std::string_view::npos || text[open] != '[')
        return parse(text);

    const std::vector<std::string_view> ranges = listPieces(text, open, text.size() / threads + 1);
    // An empty piece would hide a stray comma ("[1,]"), which parse() must report.
    if (ranges.size() < 2 ||
        std::any_of(ranges.begin(), ranges.end(), [](std::string_view r) { return isAllBlank(r); }))
        return parse(text);

    std::vector<Json> parsed(ranges.size());
    std::vector<char> failed(ranges.size(), 0);
    std::vector<std::thread> workers;
    for (size_t k = 0; k < ranges.size(); ++k) {
        workers.emplace_back([&, k] {
            try {
                std::string piece;
                piece.reserve(ranges[k].size() + 2);
                piece.push_back('[');
                piece.append(ranges[k]);
                piece.push_back(']');
                parsed[k] = parse(piece);
            } catch (...) {
                failed[k] = 1;
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        return parse(text); // reports the error exactly as a whole parse does

    Json list = Json::array();
    auto& elements = list.get_ref<Json::array_t&>();
    size_t total = 0;
    for (const Json& p : parsed)
        total += p.size();
    elements.reserve(total);
    for (Json& p : parsed) {
        for (Json& element : p.get_ref<Json::array_t&>())
            elements.push_back(std::move(element));
    }
    return list;
}

} // namespace tolvanex::json
