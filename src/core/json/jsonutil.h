#pragma once

// JSON helpers over nlohmann::basic_json with our object type, which keeps member order as the files
// have it and finds a member of a large object in constant time (indexedmap.h).
// Every failure is a JsonError with a message fit to show after "Error: ".

#include "core/json/indexedmap.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvanex {

using Json = nlohmann::basic_json<json::IndexedMap>;

class JsonError : public std::runtime_error {
public:
    explicit JsonError(const std::string& message)
        : std::runtime_error(message) {}
    explicit JsonError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

namespace json {

// Documents nested deeper than this are refused: the writer, comparisons and the programs that walk a
// document recurse, and a crafted file must not be able to exhaust the stack. A list or an object is a
// level, a value inside it is none ("[[1]]" is 2 deep); every reader (parse, the Dom, the run and
// element walkers) holds the same limit with the same message.
inline constexpr int maxDepth = 256;

// Parses a whole document; invalid UTF-8, syntax errors and nesting deeper than maxDepth throw
// JsonError.
Json parse(std::string_view text);
Json parse(const QByteArray& text);
Json parse(const QString& text);

// Reads a file or a resource (":/assets/...") whole and parses it.
QByteArray readBytes(const QString& path); // throws JsonError when the file cannot be read
Json readFile(const QString& path);

// Compact JSON text, as the files of the system are written.
QByteArray dump(const Json& value, int indent = -1);

// Typed access. Each throws JsonError naming the key and what was expected.
const Json& requireObject(const Json& value, std::string_view what = "document");
const Json& requireArray(const Json& value, std::string_view what = "document");
const Json& member(const Json& object, std::string_view key); // present (may be null)
QString text(const Json& object, std::string_view key);       // present and a string
double number(const Json& object, std::string_view key);      // present and a number
bool has(const Json& object, std::string_view key);           // object with a non-null member

// A value as the user sees it: a string as it stands, null as "", anything else as its JSON text.
QString displayText(const Json& value);
// The same, but null reads "null": pages that list every field show a missing or null one so.
QString textForm(const Json& value);

inline QString toQString(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string toStd(const QString& s) {
    return s.toStdString();
}

} // namespace json
} // namespace tolvanex
