#include "core/crypto/base64.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace tolvanex::base64 {
namespace {

constexpr std::uint8_t invalid = 0x80;
constexpr std::uint8_t padding = 0x40;

constexpr std::array<std::uint8_t, 256> makeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& v : table)
        v = invalid;
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    table['='] = padding;
    return table;
}

constexpr std::array<std::uint8_t, 256> table = makeTable();

QString invalidCharacter(qsizetype offset) {
    return QStringLiteral("Invalid Base64: the character at offset %1 is not in the Base64 alphabet")
        .arg(offset);
}

QString lengthError() {
    return QStringLiteral("Invalid Base64: length is not a multiple of 4");
}

QString misplacedPadding() {
    return QStringLiteral("Invalid Base64: \"=\" may only be the last one or two characters");
}

// The first fault in the quantum at `start`, which holds either a character outside the alphabet or "=".
QString quantumError(QByteArrayView text, qsizetype start) {
    for (qsizetype i = start; i < start + 4; ++i) {
        const std::uint8_t v = table[static_cast<unsigned char>(text[i])];
        if (v == invalid)
            return invalidCharacter(i);
        if (v == padding)
            return misplacedPadding();
    }
    return QString();
}

#if defined(__x86_64__) && defined(__GNUC__)
// Decodes up to `blocks` blocks of 32 alphabet characters into 24 bytes each, and gives the number it
// decoded: it stops before the first block that holds a character outside the alphabet (padding
// included). Each character's high and low nibbles look up two bit sets whose common bit marks it as
// outside the alphabet; its value is the character plus an offset chosen by the high nibble ('/' by
// its own); the four 6-bit values of each quantum are then packed into three bytes.
__attribute__((target("avx2"))) size_t decodeBlocksAvx2(const unsigned char* in, size_t blocks,
                                                        unsigned char* out) {
    const __m256i lowBits = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13,
                                             0x1A, 0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11,
                                             0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i highBits = _mm256_setr_epi8(
        0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
        0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i offsets = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16,
                                             19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i slash = _mm256_set1_epi8(0x2F); // also the nibble mask: the look-ups read four bits
    const __m256i pairs = _mm256_set1_epi32(0x01400140);
    const __m256i quads = _mm256_set1_epi32(0x00011000);
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6,
                                           5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i together = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, -1, -1);
    size_t b = 0;
    for (; b < blocks; ++b) {
        __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + b * 32));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(chars, 4), slash);
        const __m256i low = _mm256_and_si256(chars, slash);
        if (!_mm256_testz_si256(_mm256_shuffle_epi8(lowBits, low), _mm256_shuffle_epi8(highBits, high)))
            break;
        const __m256i shift =
            _mm256_shuffle_epi8(offsets, _mm256_add_epi8(_mm256_cmpeq_epi8(chars, slash), high));
        chars = _mm256_add_epi8(chars, shift);
        __m256i bytes = _mm256_madd_epi16(_mm256_maddubs_epi16(chars, pairs), quads);
        bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bytes, order), together);
        // Exactly 24 bytes: what follows may be another thread's.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b * 24), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + b * 24 + 16), _mm256_extracti128_si256(bytes, 1));
    }
    return b;
}
#endif

} // namespace

qsizetype decodedSize(QByteArrayView text) {
    const qsizetype length = text.size();
    if (length % 4 != 0)
        return -1;
    if (length == 0)
        return 0;
    // The last quantum decides the output size: "xx==" gives one byte, "xxx=" two.
    int pad = 0;
    if (text[length - 1] == '=')
        pad = text[length - 2] == '=' ? 2 : 1;
    return (length / 4) * 3 - pad;
}

bool decode(QByteArrayView text, QByteArray& out, QString& error) {
    const qsizetype size = decodedSize(text);
    if (size < 0) {
        error = lengthError();
        return false;
    }
    out.resize(size);
    return decodeInto(text, out.data(), error);
}

bool decodeStretch(QByteArrayView text, qsizetype begin, qsizetype end, char* out, QString& error) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* dst = reinterpret_cast<unsigned char*>(out);
    qsizetype i = begin;
#if defined(__x86_64__) && defined(__GNUC__)
    // Whole blocks of 32 characters at a time where the processor can; a block with anything but the
    // alphabet in it is left to the quantum loop below, which names the fault.
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        const size_t blocks = decodeBlocksAvx2(in + i, size_t(end - i) / 32, dst);
        i += qsizetype(blocks) * 32;
        dst += blocks * 24;
    }
#endif
    for (; i < end; i += 4) {
        const std::uint32_t a = table[in[i]], b = table[in[i + 1]], c = table[in[i + 2]],
                            d = table[in[i + 3]];
        if ((a | b | c | d) & (invalid | padding)) {
            error = quantumError(text, i);
            return false;
        }
        const std::uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
        dst[0] = static_cast<unsigned char>(v >> 16);
        dst[1] = static_cast<unsigned char>(v >> 8);
        dst[2] = static_cast<unsigned char>(v);
        dst += 3;
    }
    return true;
}

bool decodeLastQuantum(QByteArrayView text, char* out, QString& error) {
    const qsizetype length = text.size();
    const qsizetype size = decodedSize(text);
    const int pad = int((length / 4) * 3 - size);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype last = length - 4;
    auto* dst = reinterpret_cast<unsigned char*>(out);
    std::uint32_t q[4];
    for (int k = 0; k < 4; ++k) {
        q[k] = table[in[last + k]];
        if (q[k] == invalid) {
            error = invalidCharacter(last + k);
            return false;
        }
        // Only the trailing run of "=" may be padding, and at most two of them.
        if (q[k] == padding && k < 4 - pad) {
            error = misplacedPadding();
            return false;
        }
    }
    const std::uint32_t v = (q[0] << 18) | (q[1] << 12) | ((pad < 2 ? q[2] : 0) << 6) | (pad < 1 ? q[3] : 0);
    const std::uint32_t unusedBits = pad == 2 ? 0xFFFFu : pad == 1 ? 0xFFu : 0u;
    if (v & unusedBits) {
        error = QStringLiteral("Invalid Base64: the last character has non-zero unused bits");
        return false;
    }
    dst[0] = static_cast<unsigned char>(v >> 16);
    if (pad < 2)
        dst[1] = static_cast<unsigned char>(v >> 8);
    if (pad < 1)
        dst[2] = static_cast<unsigned char>(v);
    return true;
}

bool decodeInto(QByteArrayView text, char* out, QString& error) {
    const qsizetype length = text.size();
    if (length % 4 != 0) {
        error = lengthError();
        return false;
    }
    if (length == 0)
        return true;
    const qsizetype last = length - 4;
    return decodeStretch(text, 0, last, out, error) && decodeLastQuantum(text, out + last / 4 * 3, error);
}

} // namespace tolvanex::base64
