#pragma once

// The lower-case form texts are searched in, made straight from UTF-8: ASCII letters without the
// general table, any other text as QString::toLower makes it.

#include <QString>
#include <string_view>

namespace tolvanex {

void appendLowerCase(QString& out, std::string_view utf8);

} // namespace tolvanex
