#include "core/text/textmatchcore.h"

#include <array>

namespace tolvanex::textmatch {

namespace {

constexpr bool isWhiteSpace(char32_t c) {
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

constexpr bool isWordChar(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// All four normalisation steps in one pass: word characters are copied in lower case, and a blank is
// written only between two word characters that white space (or, blanking, a foreign character)
// separated. So runs collapse and nothing is left at either end.
class Normalizer {
public:
    Normalizer(std::string& out, Form form)
        : _out(out)
        , _blanking(form == Form::Blanking) {}

    void push(char32_t c) {
        if (isWordChar(c)) {
            if (_pendingBlank && _wroteWord)
                _out.push_back(' ');
            _pendingBlank = false;
            _wroteWord = true;
            _out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c));
        } else if (_blanking || isWhiteSpace(c)) {
            _pendingBlank = true;
        }
    }

private:
    std::string& _out;
    bool _blanking;
    bool _pendingBlank = false;
    bool _wroteWord = false;
};

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one UTF-8 sequence at s[i]. A malformed sequence yields U+FFFD and consumes one byte, so an
// ASCII byte after it is never swallowed; only well-formed sequences can give white space.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    constexpr char32_t bad = 0xFFFD;
    size_t n = 0;
    char32_t cp = 0, min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 1, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 2, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return bad;
    }
    if (i + n >= s.size()) {
        ++i;
        return bad;
    }
    for (size_t k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!isContinuation(b)) {
            ++i;
            return bad;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return bad;
    }
    i += n + 1;
    return cp;
}

} // namespace

namespace detail {

namespace {

constexpr std::array<uint8_t, 256> byteClasses() {
    std::array<uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        const auto c = char32_t(b);
        classes[size_t(b)] = b >= 0x80 ? 3 : isWordChar(c) ? 2 : isWhiteSpace(c) ? 1 : 0;
    }
    return classes;
}

} // namespace

constinit const std::array<uint8_t, 256> kByteClass = byteClasses();

} // namespace detail

void appendNormalized(std::string& out, std::u16string_view text, Form form) {
    Normalizer normalizer(out, form);
    // Code units are enough: every white space and word character lies in the BMP, and a surrogate,
    // like any other foreign character, becomes a blank or disappears either way.
    for (char16_t c : text)
        normalizer.push(c);
}

void appendNormalizedUtf8(std::string& out, std::string_view utf8, Form form) {
    Normalizer normalizer(out, form);
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            normalizer.push(b);
            ++i;
        } else {
            normalizer.push(decodeUtf8(utf8, i));
        }
    }
}

std::string normalized(std::u16string_view text, Form form) {
    std::string out;
    out.reserve(text.size());
    appendNormalized(out, text, form);
    return out;
}

uint64_t charMask(std::string_view normalizedText) {
    uint64_t mask = 0;
    for (char c : normalizedText) {
        const int bit = charBit(c);
        if (bit >= 0)
            mask |= uint64_t(1) << bit;
    }
    return mask;
}

} // namespace tolvanex::textmatch
