#pragma once

// The one implementation behind the text matchers and the search index. A normalised text holds only
// a-z, 0-9, '_' and single inner blanks, so everything after normalisation works on ASCII bytes.
// The word tests are templates so that the public word tests can take words exactly as given (UTF-16)
// while the matchers and the index run the same code on bytes.

#include "core/text/textmatcher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvanex::textmatch {

// Blanking: a character that is neither a word character nor white space becomes a blank.
// Deleting: such a character is removed.
enum class Form { Blanking, Deleting };

constexpr Form formFor(MatcherVariant variant) {
    return variant == MatcherVariant::WholeText ? Form::Deleting : Form::Blanking;
}

// Normalise and append to out (out is expected empty or to end a previous, separate text).
void appendNormalized(std::string& out, std::u16string_view text, Form form);
void appendNormalizedUtf8(std::string& out, std::string_view utf8, Form form);
std::string normalized(std::u16string_view text, Form form);

inline std::u16string_view utf16(QStringView text) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

// The words of the normalised form of a UTF-8 text, in order, as WordCursor splits the form (an empty
// form is one empty word): onWord(std::string_view) for each. An ASCII text is split as it is read,
// without building the form; scratch is working room, and each word lives in it until the next.
template <class OnWord>
void forEachNormalizedWord(std::string_view utf8, Form form, std::string& scratch, const OnWord& onWord);
// How many words that gives.
inline size_t normalizedWordCount(std::string_view utf8, Form form, std::string& scratch);

// One bit per a-z, 0-9 and '_' present in a normalised text; blanks carry no bit.
inline int charBit(char c) {
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= '0' && c <= '9')
        return 26 + (c - '0');
    if (c == '_')
        return 36;
    return -1;
}
uint64_t charMask(std::string_view normalizedText);

// Splits a normalised text at each blank; the split of an empty text is one empty word.
class WordCursor {
public:
    using value_type = std::string_view;
    explicit WordCursor(std::string_view text)
        : _rest(text) {}
    bool next(std::string_view& word) {
        if (_done)
            return false;
        const size_t blank = _rest.find(' ');
        if (blank == std::string_view::npos) {
            word = _rest;
            _done = true;
        } else {
            word = _rest.substr(0, blank);
            _rest.remove_prefix(blank + 1);
        }
        return true;
    }

private:
    std::string_view _rest;
    bool _done = false;
};

namespace detail {

// Per byte: 0 an ASCII character that is neither a word character nor white space, 1 ASCII white
// space, 2 a word character, 3 a byte of a non-ASCII character.
extern const std::array<uint8_t, 256> kByteClass;

inline bool isAscii(std::string_view s) {
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, s.data() + i, 8);
        any |= chunk;
    }
    for (; i < s.size(); ++i)
        any |= static_cast<unsigned char>(s[i]);
    return (any & 0x8080808080808080ull) == 0;
}

#if defined(__SSE2__)
// One bit per byte of sixteen ASCII bytes: set for a word character (a-z, A-Z, 0-9, '_').
inline unsigned asciiWordBits16(__m128i b) {
    // A letter of either case is a-z once its case bit is set; moved to the bottom of the signed range,
    // a range test is one signed comparison.
    const __m128i letter =
        _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(b, _mm_set1_epi8(0x20)), _mm_set1_epi8(char(0x80 - 'a'))),
                       _mm_set1_epi8(char(0x80 + 26)));
    const __m128i digit =
        _mm_cmplt_epi8(_mm_add_epi8(b, _mm_set1_epi8(char(0x80 - '0'))), _mm_set1_epi8(char(0x80 + 10)));
    const __m128i word = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(b, _mm_set1_epi8('_')));
    return unsigned(_mm_movemask_epi8(word));
}

// Sixteen bytes with A-Z in lower case.
inline __m128i asciiLower16(__m128i b) {
    const __m128i upper =
        _mm_cmplt_epi8(_mm_add_epi8(b, _mm_set1_epi8(char(0x80 - 'A'))), _mm_set1_epi8(char(0x80 + 26)));
    return _mm_or_si128(b, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
}

// The last n < 16 bytes at p, in a block of sixteen (the rest zero, no word character). Put together
// in registers from loads that overlap: bytes copied to memory and read back as one block would make
// the processor wait for the copy to be written (most values and words are shorter than sixteen).
inline __m128i asciiTail16(const unsigned char* p, size_t n) {
    const auto load64 = [](const unsigned char* at) {
        uint64_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    };
    const auto load32 = [](const unsigned char* at) {
        uint32_t v;
        std::memcpy(&v, at, sizeof v);
        return uint64_t(v);
    };
    uint64_t low = 0, high = 0;
    if (n >= 8) {
        low = load64(p);
        if (n > 8)
            high = load64(p + n - 8) >> ((16 - n) * 8); // bytes 8 to n - 1
    } else if (n >= 4) {
        low = load32(p) | (load32(p + n - 4) << ((n - 4) * 8)); // the two overlap in equal bytes
    } else if (n > 0) {
        low =
            uint64_t(p[0]) | (uint64_t(p[n >> 1]) << ((n >> 1) * 8)) | (uint64_t(p[n - 1]) << ((n - 1) * 8));
    }
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}
#endif

// One bit per byte of an ASCII text's stretch of at most 64 bytes: set for a word character.
inline uint64_t asciiWordBits(const unsigned char* p, size_t n) {
#if defined(__SSE2__)
    uint64_t bits = 0;
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
        bits |= uint64_t(asciiWordBits16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)))) << i;
    if (i < n)
        bits |= uint64_t(asciiWordBits16(asciiTail16(p + i, n - i))) << i;
    return bits;
#else
    uint64_t bits = 0;
    for (size_t i = 0; i < n; ++i)
        bits |= uint64_t(kByteClass[p[i]] == 2) << i;
    return bits;
#endif
}

// asciiWordBits of a stretch of at most 64 bytes, its bytes written to out with A-Z in lower case, each
// block of sixteen read once for both: out has room for the stretch rounded up to sixteen bytes (what
// follows the stretch there is overwritten).
inline uint64_t asciiLowerWordBits(const unsigned char* p, size_t n, char* out) {
    uint64_t bits = 0;
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), asciiLower16(block));
        bits |= uint64_t(asciiWordBits16(block)) << i;
    }
    if (i < n) {
        const __m128i block = asciiTail16(p + i, n - i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), asciiLower16(block));
        bits |= uint64_t(asciiWordBits16(block)) << i;
    }
#else
    for (; i < n; ++i) {
        out[i] = char(p[i] + (unsigned(p[i] - 'A') < 26u ? 'a' - 'A' : 0));
        bits |= uint64_t(kByteClass[p[i]] == 2) << i;
    }
#endif
    return bits;
}

// The split of an ASCII text's normalised form, word by word: a word character joins the word, white
// space (or, blanking, any other character) ends it, and deleting drops the other characters. The
// words are built in word and given to onWord.
template <class OnWord>
void asciiWords(std::string_view text, Form form, std::string& word, const OnWord& onWord) {
    const bool blanking = form == Form::Blanking;
    // Room for the longest word there can be, and for a last block of sixteen written whole.
    if (word.size() < text.size() + 16)
        word.resize(text.size() + 16);
    char* const out = word.data();
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (blanking) {
        // The words are the runs of word characters: the text in lower case, cut where the runs are,
        // 64 bytes at a time.
        bool any = false;
        size_t start = 0; // of the run still open at the last stretch's end, when one is
        bool open = false;
        for (size_t at = 0; at < text.size(); at += 64) {
            const size_t n = std::min<size_t>(64, text.size() - at);
            uint64_t bits = asciiLowerWordBits(bytes + at, n, out + at);
            size_t i = 0;
            while (i < n) {
                if (!open) {
                    if (bits == 0)
                        break;
                    i = size_t(std::countr_zero(bits));
                    start = at + i;
                    open = true;
                }
                const uint64_t rest = ~bits & (n == 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1);
                const uint64_t ends = rest & (i == 0 ? ~uint64_t(0) : ~((uint64_t(1) << i) - 1));
                if (ends == 0)
                    break; // the run goes on into the next stretch
                const size_t end = size_t(std::countr_zero(ends));
                onWord(std::string_view(out + start, at + end - start));
                any = true;
                open = false;
                bits &= end == 63 ? 0 : ~((uint64_t(2) << end) - 1);
                i = end + 1;
            }
        }
        if (open)
            onWord(std::string_view(out + start, text.size() - start));
        else if (!any)
            onWord(std::string_view(out, 0));
        return;
    }
    size_t length = 0;
    bool any = false;
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        const uint8_t type = kByteClass[b];
        if (type == 2) {
            out[length++] = char(b + (unsigned(b - 'A') < 26u ? 'a' - 'A' : 0));
        } else if (length != 0 && type == 1) {
            onWord(std::string_view(out, length));
            length = 0;
            any = true;
        }
    }
    if (length != 0 || !any)
        onWord(std::string_view(out, length));
}

// How many words asciiWords gives, without building them: the word characters that start a word.
inline size_t asciiWordCount(std::string_view text, Form form) {
    if (form == Form::Blanking) {
        // A word starts at a word character after anything else.
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        size_t words = 0;
        uint64_t carry = 0; // whether the last stretch ended in a word character
        for (size_t at = 0; at < text.size(); at += 64) {
            const size_t n = std::min<size_t>(64, text.size() - at);
            const uint64_t bits = asciiWordBits(bytes + at, n);
            // Texts have few words: counted one bit at a time, with no call for a population count.
            for (uint64_t starts = bits & ~((bits << 1) | carry); starts != 0; starts &= starts - 1)
                ++words;
            carry = (bits >> (n - 1)) & 1;
        }
        return words == 0 ? 1 : words;
    }
    size_t words = 0;
    bool inWord = false;
    for (char ch : text) {
        const uint8_t type = kByteClass[static_cast<unsigned char>(ch)];
        const bool word = type == 2;
        words += size_t(word && !inWord);
        inWord = word || (inWord && type != 1);
    }
    return words == 0 ? 1 : words;
}

} // namespace detail

template <class OnWord>
void forEachNormalizedWord(std::string_view utf8, Form form, std::string& scratch, const OnWord& onWord) {
    if (detail::isAscii(utf8)) {
        detail::asciiWords(utf8, form, scratch, onWord);
        return;
    }
    scratch.clear();
    appendNormalizedUtf8(scratch, utf8, form);
    WordCursor words(scratch);
    std::string_view w;
    while (words.next(w))
        onWord(w);
}

inline size_t normalizedWordCount(std::string_view utf8, Form form, std::string& scratch) {
    if (detail::isAscii(utf8))
        return detail::asciiWordCount(utf8, form);
    scratch.clear();
    appendNormalizedUtf8(scratch, utf8, form);
    return size_t(std::count(scratch.begin(), scratch.end(), ' ')) + 1;
}

// Walk both words once; a character of w counts as a hit when the target reaches it in order.
template <class S> size_t walkHits(S f, S w) {
    size_t i = 0, j = 0;
    while (i < f.size() && j < w.size()) {
        if (f[i] == w[j])
            ++j;
        ++i;
    }
    return j;
}

template <class S> size_t lengthDifference(S f, S w) {
    return f.size() > w.size() ? f.size() - w.size() : w.size() - f.size();
}

template <class S> bool orderedWordMatch(S f, S w) {
    if (f.find(w) != S::npos)
        return true;
    if (w.size() <= 3 || f.size() <= 3)
        return false;
    if (lengthDifference(f, w) > 2)
        return false;
    // hits >= 0.75 * |w|, in integers so that no rounding can creep in.
    return 4 * walkHits(f, w) >= 3 * w.size();
}

template <class S> bool drugWordMatch(S f, S w) {
    if (f == w)
        return true;
    return orderedWordMatch(f, w);
}

template <class S> bool wholeWordMatch(S f, S w) {
    if (f.empty() || w.empty())
        return false;
    if (f.find(w) != S::npos)
        return true;
    if (f.size() <= 4 || w.size() <= 4)
        return false;
    if (lengthDifference(f, w) > 2)
        return false;
    return walkHits(f, w) + 1 >= w.size();
}

// How many characters of a query word may be absent from a target word that still passes the word
// test: a hit needs the character in the target, so at most |w| - hits-needed can be missing.
inline size_t allowedMisses(MatcherVariant variant, size_t wordSize) {
    if (variant == MatcherVariant::WholeText)
        return wordSize <= 4 ? 0 : 1;
    if (wordSize <= 3)
        return 0;
    const size_t needed = (3 * wordSize + 3) / 4; // ceil(0.75 * |w|)
    return wordSize - needed;
}

// The variant's word test on normalised words.
inline bool wordMatch(MatcherVariant variant, std::string_view f, std::string_view w) {
    switch (variant) {
    case MatcherVariant::Ordered:
        return orderedWordMatch(f, w);
    case MatcherVariant::DrugSearch:
        return drugWordMatch(f, w);
    case MatcherVariant::WholeText:
        return wholeWordMatch(f, w);
    }
    return false;
}

// The two ways query words combine, over any word generators (bool next(value_type&)): the matchers
// walk words of text, the search index walks ids of words it has already tested.

// Query words match distinct target words in the same order. The cursor moves on after every test,
// passed or not, so a target word is never tested twice.
template <class TargetWords, class QueryWords, class Test>
bool inOrderMatch(TargetWords targetWords, QueryWords& queryWords, Test test) {
    typename TargetWords::value_type f{};
    typename QueryWords::value_type w{};
    while (queryWords.next(w)) {
        bool found = false;
        while (!found && targetWords.next(f))
            found = test(f, w);
        if (!found)
            return false;
    }
    return true;
}

// Every query word matches some target word, in any order; a target word may serve several.
template <class TargetWords, class QueryWords, class Test>
bool anyOrderMatch(const TargetWords& targetWords, QueryWords& queryWords, Test test) {
    typename TargetWords::value_type f{};
    typename QueryWords::value_type w{};
    while (queryWords.next(w)) {
        TargetWords targets = targetWords;
        bool found = false;
        while (!found && targets.next(f))
            found = test(f, w);
        if (!found)
            return false;
    }
    return true;
}

// Text match of a normalised target against a normalised query whose words queryWords yields.
template <class QueryWords>
bool matchNormalizedWords(MatcherVariant variant, std::string_view target, std::string_view query,
                          QueryWords& queryWords) {
    if (query.empty())
        return false;
    switch (variant) {
    case MatcherVariant::Ordered:
        return inOrderMatch(WordCursor(target), queryWords, orderedWordMatch<std::string_view>);
    case MatcherVariant::DrugSearch:
        if (target.find(query) != std::string_view::npos)
            return true;
        return inOrderMatch(WordCursor(target), queryWords, drugWordMatch<std::string_view>);
    case MatcherVariant::WholeText:
        if (target.find(query) != std::string_view::npos)
            return true;
        return anyOrderMatch(WordCursor(target), queryWords, wholeWordMatch<std::string_view>);
    }
    return false;
}

inline bool matchNormalized(MatcherVariant variant, std::string_view target, std::string_view query) {
    WordCursor queryWords(query);
    return matchNormalizedWords(variant, target, query, queryWords);
}

} // namespace tolvanex::textmatch
