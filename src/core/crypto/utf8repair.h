#pragma once

#include <QByteArray>

namespace tolvanex::utf8 {

// The bytes as valid UTF-8: each maximal ill-formed subsequence (Unicode's recommended practice, as
// browsers decode) is replaced by U+FFFD. Valid input is returned as it is, without a copy.
QByteArray repaired(QByteArray bytes);

} // namespace tolvanex::utf8
