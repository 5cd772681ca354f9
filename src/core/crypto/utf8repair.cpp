#include "core/crypto/utf8repair.h"

#include <cstdint>
#include <cstring>

namespace tolvanex::utf8 {
namespace {

// Length of the well-formed sequence at p, or 0 when it is ill-formed; `*bad` then holds the length of
// its maximal ill-formed subpart (at least 1), which becomes one U+FFFD.
int sequenceLength(const unsigned char* p, const unsigned char* end, int* bad) {
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int need;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        if (b == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (b == 0xED)
            hi = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        *bad = 1;
        return 0;
    }
    for (int i = 1; i <= need; ++i) {
        const bool inRange = p + i < end && p[i] >= (i == 1 ? lo : 0x80) && p[i] <= (i == 1 ? hi : 0xBF);
        if (!inRange) {
            *bad = i;
            return 0;
        }
    }
    return need + 1;
}

// Offset of the first ill-formed sequence, or `size` when there is none.
qsizetype firstFault(const unsigned char* data, qsizetype size) {
    const unsigned char* p = data;
    const unsigned char* end = data + size;
    while (p < end) {
        // Plain ASCII 32 and then eight bytes at a time: most of our files are mostly ASCII.
        while (end - p >= 32) {
            std::uint64_t words[4];
            std::memcpy(words, p, sizeof words);
            if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull)
                break;
            p += 32;
        }
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        int bad = 0;
        const int n = sequenceLength(p, end, &bad);
        if (n == 0)
            return p - data;
        p += n;
    }
    return size;
}

} // namespace

bool isValid(const char* data, size_t size) {
    return firstFault(reinterpret_cast<const unsigned char*>(data), qsizetype(size)) == qsizetype(size);
}

QByteArray repaired(QByteArray bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = firstFault(data, size);
    if (at == size)
        return bytes;

    QByteArray out;
    out.reserve(size + size / 8 + 3);
    out.append(bytes.constData(), at);
    while (at < size) {
        int bad = 0;
        const int n = sequenceLength(data + at, data + size, &bad);
        if (n > 0) {
            out.append(bytes.constData() + at, n);
            at += n;
        } else {
            out.append("\xEF\xBF\xBD", 3);
            at += bad;
        }
    }
    return out;
}

} // namespace tolvanex::utf8
