/*
 * Appends the lower-case form of UTF-8 text to a string, going through Qt's conversion only when
 * some byte is not ASCII.
 */
#include "core/text/lowercase.h"

#include <algorithm>

namespace tolvanex {

void appendLowerCase(QString& out, std::string_view utf8) {
    if (!std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.append(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toLower());
        return;
    }
    const qsizetype at = out.size();
    // Each ASCII byte becomes one UTF-16 unit, so this room is exact.
    out.resize(at + qsizetype(utf8.size()));
    QChar* to = out.data() + at;
    for (char c : utf8)
        *to++ = QChar(c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : char16_t(c));
}

} // namespace tolvanex
