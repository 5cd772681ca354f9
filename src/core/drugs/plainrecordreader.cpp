#include "core/drugs/plainrecordreader.h"

#include "core/crypto/utf8repair.h"
#include "core/json/jsonutil.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvanex {

namespace {

bool isPlainBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first quote, backslash or control character at or after p (`readable` when there is none before
// it, the end of the memory that may be read); `*nonAscii` is set when a byte above 0x7F comes before
// it. Sixteen or eight bytes at a time.
const char* nextTextMark(const char* p, const char* readable, bool* nonAscii) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    uint64_t high = 0;
#if defined(__SSE2__)
    // A quote, a backslash or a byte below 0x20 (below it as a signed byte, but not above 0x7F) ends
    // the run.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (readable - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto above = unsigned(_mm_movemask_epi8(bytes));
        const auto marks = unsigned(_mm_movemask_epi8(_mm_or_si128(
                               _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                               _mm_cmplt_epi8(bytes, space)))) &
                           ~above;
        if (marks) {
            const int at = std::countr_zero(marks);
            high |= above & ((1u << at) - 1);
            *nonAscii |= high != 0;
            return p + at;
        }
        high |= above;
        p += 16;
    }
#endif
    while (readable - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const uint64_t quotes = word ^ (ones * uint64_t('"'));
        const uint64_t slashes = word ^ (ones * uint64_t('\\'));
        // A marked byte is a quote, a backslash or below 0x20; the lowest mark is always a true one.
        const uint64_t marks =
            (((quotes - ones) & ~quotes) | ((slashes - ones) & ~slashes) | ((word - ones * 0x20) & ~word)) &
            highs;
        if (marks) {
            const int at = std::countr_zero(marks) / 8;
            high |= word & highs & ((uint64_t(1) << (at * 8)) - 1);
            *nonAscii |= high != 0;
            return p + at;
        }
        high |= word & highs;
        p += 8;
    }
    for (; p < readable; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20)
            break;
        high |= c & 0x80;
    }
    *nonAscii |= high != 0;
    return p;
}

// The place of the quote that closes the text opening before p, or nullptr when the text holds an escape
// or a control character, or is not closed before `stop`. `*nonAscii` says whether it holds bytes above
// 0x7F.
const char* plainTextEnd(const char* p, const char* stop, const char* readable, bool* nonAscii) {
    *nonAscii = false;
    p = nextTextMark(p, readable, nonAscii);
    return p < stop && *p == '"' ? p : nullptr;
}

// A text opening before p whose escapes are decoded as the parser decodes them, into `room` (working
// room that keeps its size from one text to the next): `*text` views the text, and the place of its
// closing quote is given; nullptr for what is left to the parser (a control character, an escape that
// is not JSON's, \u0000, a surrogate's escape, malformed UTF-8, no closing quote before `stop`). The
// stretches between escapes are found as plainTextEnd finds a text's end, and copied as they are found.
const char* escapedTextEnd(const char* p, const char* stop, const char* readable, std::string& room,
                           std::string_view* text) {
    const auto hexDigit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    const auto makeRoom = [&room](size_t written, size_t more) {
        if (room.size() < written + more)
            room.resize(std::max({written + more, 2 * room.size(), size_t(64)}));
    };
    size_t w = 0;
    bool nonAscii = false;
    while (p < stop) {
        // The stretch up to the next mark, copied as it is searched: sixteen bytes at a time, the
        // block written whole and only the bytes before the mark kept.
        for (;;) {
#if defined(__SSE2__)
            if (readable - p >= 16) {
                makeRoom(w, 16);
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(room.data() + w), bytes);
                const auto above = unsigned(_mm_movemask_epi8(bytes));
                const auto marks = unsigned(_mm_movemask_epi8(
                                       _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                                 _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
                                                    _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))))) &
                                   ~above;
                if (marks) {
                    const int at = std::countr_zero(marks);
                    nonAscii |= (above & ((1u << at) - 1)) != 0;
                    p += at;
                    w += size_t(at);
                    break;
                }
                nonAscii |= above != 0;
                p += 16;
                w += 16;
                if (p >= stop)
                    return nullptr; // not closed before stop
                continue;
            }
#endif
            const char* const mark = nextTextMark(p, readable, &nonAscii);
            makeRoom(w, size_t(mark - p));
            std::memcpy(room.data() + w, p, size_t(mark - p));
            w += size_t(mark - p);
            p = mark;
            break;
        }
        if (p >= stop)
            return nullptr;
        if (*p != '\\') {
            if (*p != '"' || (nonAscii && !utf8::isValid(room.data(), w)))
                return nullptr;
            *text = std::string_view(room.data(), w);
            return p;
        }
        if (++p == stop)
            return nullptr;
        makeRoom(w, 3);
        char* const out = room.data();
        switch (*p) {
        case '"':
            out[w++] = '"';
            break;
        case '\\':
            out[w++] = '\\';
            break;
        case '/':
            out[w++] = '/';
            break;
        case 'b':
            out[w++] = '\b';
            break;
        case 'f':
            out[w++] = '\f';
            break;
        case 'n':
            out[w++] = '\n';
            break;
        case 'r':
            out[w++] = '\r';
            break;
        case 't':
            out[w++] = '\t';
            break;
        case 'u': {
            if (stop - p < 5)
                return nullptr;
            unsigned code = 0;
            for (int i = 1; i <= 4; ++i) {
                const int digit = hexDigit(p[i]);
                if (digit < 0)
                    return nullptr;
                code = code * 16 + unsigned(digit);
            }
            if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                return nullptr;
            if (code < 0x80) {
                out[w++] = char(code);
            } else if (code < 0x800) {
                out[w++] = char(0xC0 | (code >> 6));
                out[w++] = char(0x80 | (code & 0x3F));
            } else {
                out[w++] = char(0xE0 | (code >> 12));
                out[w++] = char(0x80 | ((code >> 6) & 0x3F));
                out[w++] = char(0x80 | (code & 0x3F));
            }
            p += 4;
            break;
        }
        default:
            return nullptr;
        }
        ++p;
    }
    return nullptr;
}

constexpr std::string_view kTrueKey = "\xFF"
                                      "true";
constexpr std::string_view kFalseKey = "\xFF"
                                       "false";

} // namespace

size_t readPlainRecords(std::string_view run, const char* readable, DrugRecordsBuilder& builder,
                        std::vector<PendingMember>& members, std::deque<std::string>& nonTextKeys,
                        bool* closed) {
    const char* const begin = run.data();
    const char* const end = begin + run.size();
    const char* p = begin;
    // Every blank lies at or below ' ': anything above it ends the blanks at one comparison. A line's
    // end and the next line's indent are passed over sixteen bytes at a time.
    const auto skipBlanks = [&p, end] {
        if (p == end || static_cast<unsigned char>(*p) > ' ')
            return;
#if defined(__SSE2__)
        if (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i blanks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                                             _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
                                                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                             _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))));
            const unsigned others = ~unsigned(_mm_movemask_epi8(blanks)) & 0xFFFFu;
            if (others != 0) {
                p += std::countr_zero(others);
                return;
            }
            p += 16;
        }
#endif
        while (p < end && static_cast<unsigned char>(*p) <= ' ' && isPlainBlank(*p))
            ++p;
    };
    // A plain text opening at p (its quote): its bytes, p after it; false when it is not plain.
    const auto plainText = [&p, end, readable](std::string_view& text) {
        bool nonAscii = false;
        const char* close = plainTextEnd(p + 1, end, readable, &nonAscii);
        if (!close)
            return false;
        text = std::string_view(p + 1, size_t(close - p - 1));
        if (nonAscii && !utf8::isValid(text.data(), text.size()))
            return false;
        p = close + 1;
        return true;
    };
    for (;;) {
        const char* const item = p;
        const size_t left = size_t(item - begin);
        skipBlanks();
        if (p == end)
            return kNoList; // a comma with no item after it (the caller has seen the run is not blank)
        if (closed && *p == ']') {
            if (item != begin)
                return kNoList; // a comma before the closing bracket
            *closed = true;
            return size_t(p - begin);
        }
        if (*p != '{')
            return left;
        ++p;
        members.clear();
        skipBlanks();
        if (p < end && *p == '}') {
            ++p;
        } else {
            uint32_t guess = builder.guessedKey();
            for (size_t m = 0;; ++m) {
                PendingMember pending;
                if (p == end || *p != '"')
                    return left;
                // The key most records have here is matched where it stands; any other is read and
                // looked up.
                if (guess != DrugRecordsBuilder::kNoKey && builder.keyStandsAsWritten(guess)) {
                    const std::string_view want = builder.keyText(guess);
                    const size_t n = want.size();
                    if (size_t(end - p) > n + 1 && p[n + 1] == '"' &&
                        textmatch::Interner::sameBytes(std::string_view(p + 1, n), want)) {
                        pending.key = std::string_view(p + 1, n);
                        pending.keyId = guess;
                        p += n + 2;
                    }
                }
                if (pending.keyId == DrugRecordsBuilder::kNoKey) {
                    if (!plainText(pending.key))
                        return left;
                    pending.keyId = builder.knownKey(pending.key);
                }
                guess = pending.keyId == DrugRecordsBuilder::kNoKey ? DrugRecordsBuilder::kNoKey
                                                                    : builder.guessAfter(pending.keyId);
                skipBlanks();
                if (p == end || *p != ':')
                    return left;
                ++p;
                skipBlanks();
                if (p == end)
                    return left;
                const char c = *p;
                if (c == '"') {
                    if (!plainText(pending.value)) {
                        // A text with escapes (a leaflet's path, quotes): decoded into the member's own
                        // string, which lives until the record is added.
                        while (nonTextKeys.size() <= m)
                            nonTextKeys.emplace_back();
                        const char* const close =
                            escapedTextEnd(p + 1, end, readable, nonTextKeys[m], &pending.value);
                        if (!close)
                            return left;
                        p = close + 1;
                    }
                } else if (c == 't' || c == 'f' || c == 'n') {
                    const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
                    if (size_t(end - p) < word.size() || std::string_view(p, word.size()) != word)
                        return left;
                    p += word.size();
                    pending.present = c != 'n';
                    pending.value = c == 't' ? kTrueKey : kFalseKey;
                } else if (c == '-' || isDigit(c)) {
                    // JSON's number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
                    const char* const first = p;
                    if (*p == '-')
                        ++p;
                    if (p == end || !isDigit(*p))
                        return left;
                    if (*p == '0')
                        ++p;
                    else
                        while (p < end && isDigit(*p))
                            ++p;
                    bool whole = true;
                    if (p < end && *p == '.') {
                        whole = false;
                        if (++p == end || !isDigit(*p))
                            return left;
                        while (p < end && isDigit(*p))
                            ++p;
                    }
                    if (p < end && (*p == 'e' || *p == 'E')) {
                        whole = false;
                        if (++p < end && (*p == '+' || *p == '-'))
                            ++p;
                        if (p == end || !isDigit(*p))
                            return left;
                        while (p < end && isDigit(*p))
                            ++p;
                    }
                    while (nonTextKeys.size() <= m)
                        nonTextKeys.emplace_back();
                    std::string& key = nonTextKeys[m];
                    key.assign(1, ValueTable::kNonTextTag);
                    const std::string_view literal(first, size_t(p - first));
                    if (whole) {
                        // An integer the parser keeps as it is written; a leading zero cannot follow
                        // the sign or another digit here, and "-0" is left to the parser.
                        const size_t digits = literal.size() - (literal.front() == '-' ? 1 : 0);
                        if (digits > 18 || literal == "-0")
                            return left;
                        key.append(literal);
                    } else {
                        double number = 0;
                        const auto [stop, error] = std::from_chars(first, p, number);
                        if (error != std::errc() || stop != p || !std::isfinite(number))
                            return left;
                        char buffer[64];
                        key.append(buffer,
                                   nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, number));
                    }
                    pending.value = key;
                } else {
                    return left; // a list or an object inside, or no JSON
                }
                if (pending.present) {
                    pending.hash = ValueTable::hashOf(pending.value);
                    builder.prefetch(pending.hash);
                }
                members.push_back(pending);
                skipBlanks();
                if (p == end)
                    return left;
                if (*p == '}') {
                    ++p;
                    break;
                }
                if (*p != ',')
                    return left;
                ++p;
                skipBlanks();
            }
        }
        addRecord(builder, members);
        skipBlanks();
        if (p == end && !closed)
            return run.size();
        if (closed && p < end && *p == ']') {
            *closed = true;
            return size_t(p - begin);
        }
        if (p == end || *p != ',')
            return kNoList;
        ++p;
    }
}

} // namespace tolvanex
