#include "core/crypto/base64.h"

#include <array>
#include <cstdint>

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
    for (qsizetype i = begin; i < end; i += 4) {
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
