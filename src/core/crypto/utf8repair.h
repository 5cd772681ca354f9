#pragma once

#include <QByteArray>
#include <cstddef>

namespace tolvanex::utf8 {

// The bytes as valid UTF-8: each maximal ill-formed subsequence (Unicode's recommended practice, as
// browsers decode) is replaced by U+FFFD. Valid input is returned as it is, without a copy.
QByteArray repaired(QByteArray bytes);

// Whether the bytes are valid UTF-8 as they stand.
bool isValid(const char* data, size_t size);

} // namespace tolvanex::utf8
