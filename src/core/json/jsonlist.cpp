#include "core/json/jsonlist.h"

#include "core/base/parallel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

// Cuts the list or object at every top-level comma that lies at least `step` bytes after the start of
// the piece it ends (0: at every one), from where `place` stands on to about `limit` (a string or a
// block read whole), appending the pieces to `out`: the last one ends at the closing bracket, and the
// cut is refused when the text is not one well-nested list or object with only blanks after it.
// Mismatched brackets inside an item make that item fail its parse; only the closing one is never
// parsed, so it is checked here.
void cutPortable(std::string_view text, ItemCutter::Place& place, size_t step, size_t limit,
                 std::vector<std::string_view>& out) {
    const char closing = place.closing;
    size_t i = place.at;
    for (; i < text.size() && i < limit; ++i) {
        const char c = text[i];
        if (c == '"') {
            // Strings are most of the text: jump to the quote that ends this one, stepping over each
            // escape (a backslash and the character after it).
            size_t end = i + 1;
            for (;;) {
                end = quoteOrBackslash(text, end);
                if (end >= text.size()) {
                    place.state = ItemCutter::Refused;
                    return;
                }
                if (text[end] == '"')
                    break;
                end += 2;
            }
            i = end;
        } else if (c == '[' || c == '{') {
            ++place.depth;
        } else if (c == ']' || c == '}') {
            if (--place.depth == 0) {
                place.state =
                    c == closing && isAllBlank(text.substr(i + 1)) ? ItemCutter::Closed : ItemCutter::Refused;
                if (place.state == ItemCutter::Closed)
                    out.push_back(text.substr(place.start, i - place.start));
                return;
            }
        } else if (c == ',' && place.depth == 1 && i - place.start >= step) {
            out.push_back(text.substr(place.start, i - place.start));
            place.start = i + 1;
        }
    }
    place.at = i;
    if (i >= text.size())
        place.state = ItemCutter::Refused;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The escaped bytes of a 64-byte block: each backslash that is not itself escaped escapes the byte after
// it. `carry` says the block's first byte is escaped (by a backslash that ended the block before), and is
// set when the block's last byte is a backslash that escapes the next block's first. Backslashes are rare.
uint64_t escapedBytes(uint64_t backslashes, bool& carry) {
    uint64_t escaped = 0;
    if (carry) {
        escaped = 1;
        backslashes &= ~uint64_t(1);
        carry = false;
    }
    while (backslashes) {
        const int at = std::countr_zero(backslashes);
        if (at == 63) {
            carry = true;
            break;
        }
        escaped |= uint64_t(1) << (at + 1);
        backslashes &= ~(uint64_t(3) << at);
    }
    return escaped;
}

// Per byte of a 64-byte block (its two halves), whether it equals c.
__attribute__((target("avx2"))) inline uint64_t bytesEqual(__m256i low, __m256i high, __m256i c) {
    const auto a = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, c)));
    const auto b = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, c)));
    return uint64_t(a) | (uint64_t(b) << 32);
}

// The same cuts as cutPortable, 64 bytes at a time: a block's quotes, backslashes, brackets and commas
// as bit masks, the bytes inside strings from the running parity of the unescaped quotes before them,
// and only the blocks where the container may close or a piece may end looked at bracket by bracket.
// On a text that is not JSON (a backslash outside a string) the cuts may differ from cutPortable's;
// every piece is parsed on its own, so such a text is refused all the same.
__attribute__((target("avx2"))) void cutWide(std::string_view text, ItemCutter::Place& place, size_t step,
                                             size_t limit, std::vector<std::string_view>& out) {
    const char closing = place.closing;
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i comma = _mm256_set1_epi8(',');
    // '[' and '{', ']' and '}' differ in one bit: with it set, each pair reads as one byte.
    const __m256i pairBit = _mm256_set1_epi8(0x20);
    const __m256i opening = _mm256_set1_epi8('{');
    const __m256i closingOne = _mm256_set1_epi8('}');
    int64_t depth = place.depth;
    uint64_t insideBefore = place.insideBefore; // all ones when the block begins inside a string
    bool escapedFirst = place.escapedFirst;
    size_t start = place.start;
    alignas(32) char tail[64];
    size_t base = place.at;
    for (; base < text.size() && base < limit; base += 64) {
        const char* block = text.data() + base;
        if (text.size() - base < 64) {
            std::memset(tail, ' ', sizeof tail);
            std::memcpy(tail, block, text.size() - base);
            block = tail;
        }
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
        const uint64_t slashes = bytesEqual(low, high, backslash);
        const uint64_t escaped = slashes || escapedFirst ? escapedBytes(slashes, escapedFirst) : 0;
        // Per byte the parity of the quotes up to it: an opening quote is inside, a closing one not.
        uint64_t inside = bytesEqual(low, high, quote) & ~escaped;
        inside ^= inside << 1;
        inside ^= inside << 2;
        inside ^= inside << 4;
        inside ^= inside << 8;
        inside ^= inside << 16;
        inside ^= inside << 32;
        inside ^= insideBefore;
        insideBefore = uint64_t(int64_t(inside) >> 63);
        const __m256i lowPaired = _mm256_or_si256(low, pairBit);
        const __m256i highPaired = _mm256_or_si256(high, pairBit);
        const uint64_t opens = bytesEqual(lowPaired, highPaired, opening) & ~inside;
        const uint64_t closes = bytesEqual(lowPaired, highPaired, closingOne) & ~inside;
        const uint64_t commas = bytesEqual(low, high, comma) & ~inside;
        const int64_t closed = std::popcount(closes);
        // Most blocks: the container cannot close here, and no comma here can end a piece (none, none
        // of the container's own, since the depth stays above its own throughout, or too near the
        // piece's start).
        if (closed < depth && (commas == 0 || depth - closed > 1 || base + 63 - start < step)) {
            depth += std::popcount(opens) - closed;
            continue;
        }
        for (uint64_t bits = opens | closes | commas; bits; bits &= bits - 1) {
            const uint64_t bit = bits & (~bits + 1);
            const size_t i = base + size_t(std::countr_zero(bits));
            if (bit & opens) {
                ++depth;
            } else if (bit & closes) {
                if (--depth == 0) {
                    place.state = text[i] == closing && isAllBlank(text.substr(i + 1)) ? ItemCutter::Closed
                                                                                       : ItemCutter::Refused;
                    if (place.state == ItemCutter::Closed)
                        out.push_back(text.substr(start, i - start));
                    return;
                }
            } else if (depth == 1 && i - start >= step) {
                out.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        }
    }
    place.at = base;
    place.start = start;
    place.depth = depth;
    place.insideBefore = insideBefore;
    place.escapedFirst = escapedFirst;
    if (base >= text.size())
        place.state = ItemCutter::Refused;
}
#endif

void cutOn(std::string_view text, ItemCutter::Place& place, size_t step, size_t limit,
           std::vector<std::string_view>& out) {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        return cutWide(text, place, step, limit, out);
#endif
    cutPortable(text, place, step, limit, out);
}

std::vector<std::string_view> cutTopLevel(std::string_view text, size_t open, size_t step) {
    ItemCutter::Place place{open, open + 1, text[open] == '[' ? ']' : '}'};
    std::vector<std::string_view> out;
    cutOn(text, place, step, SIZE_MAX, out);
    return place.state == ItemCutter::Closed ? out : std::vector<std::string_view>();
}

} // namespace

ItemCutter::ItemCutter(std::string_view text, size_t open)
    : _text(text)
    , _place{open, open + 1, text[open] == '[' ? ']' : '}'} {
    if (text[open] != '[' && text[open] != '{')
        _place.state = Refused;
}

ItemCutter::State ItemCutter::cut(size_t bytes, std::vector<std::string_view>& items) {
    if (_place.state == Cutting)
        cutOn(_text, _place, 0, _place.at + std::max<size_t>(bytes, 64), items);
    return _place.state;
}

std::vector<std::string_view> listPieces(std::string_view text, size_t open, size_t step) {
    if (text[open] != '[')
        return {};
    return cutTopLevel(text, open, step);
}

std::vector<std::string_view> topLevelItems(std::string_view text, size_t open) {
    if (text[open] != '[' && text[open] != '{')
        return {};
    return cutTopLevel(text, open, 0);
}

Json parseList(std::string_view text, unsigned maxThreads) {
    const size_t open = text.find_first_not_of(" \t\n\r");
    unsigned threads = maxThreads ? maxThreads : usableProcessors();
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
    runStretches(ranges.size(), [&](size_t k) {
        try {
            std::string piece;
            piece.reserve(ranges[k].size() + 2);
            piece.push_back('[');
            piece.append(ranges[k]);
            piece.push_back(']');
            parsed[k] = parse(piece);
        } catch (...) {
            failed[k] = 1; // the whole parse below gives the verdict
        }
    });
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
