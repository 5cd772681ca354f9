#pragma once

// Reading a large document without holding it whole, and texts exactly as a document holds them.

#include "core/json/jsonutil.h"

#include <QString>
#include <functional>
#include <string>
#include <string_view>

namespace tolvanex::json {

// Walks a document that is one list (expected List) or one object (Object), building one element at a
// time: visit gets each list element with a null key, or each member with its key, and may throw
// JsonError to refuse the document. However long the document, only one element is held in memory.
// Throws JsonError as parse does, and when the document is not the expected container (in the words of
// requireArray and requireObject about what).
enum class Container { List, Object };
void forEachElement(std::string_view text, Container expected, std::string_view what,
                    const std::function<void(const std::string* key, const Json& element)>& visit);

// UTF-8 text of a document as a QString, every character kept: a leading U+FEFF (byte-order mark) is
// part of the text (QString::fromUtf8 drops it), so a name read and written again is the same bytes.
QString exactText(std::string_view utf8);

} // namespace tolvanex::json
