#pragma once

// Reading a large file straight into a loader's own records: the document as simdjson holds it, walked
// in place, with no document of ours built in between. Only loaders inside core include this header.
//
// A Dom accepts and refuses exactly the texts json::parse does, with the same messages (invalid JSON,
// nesting deeper than maxDepth), and holds the same values: where simdjson refuses a text the library
// reads (a byte-order mark, a zero byte that ends the text, an integer past 64 bits), the library's
// reading is what the Dom holds.
//
// A repeated key is kept twice by simdjson; parse() keeps its first place and its last value. Walkers
// that look members up by name use lastMember, so a file reads the same either way.

#include "core/json/jsonutil.h"

#include <QByteArray>
#include <functional>
#include <optional>
#include <simdjson.h>
#include <span>
#include <string>
#include <string_view>

namespace tolvanex::json {

using DomElement = simdjson::dom::element;
using DomObject = simdjson::dom::object;
using DomArray = simdjson::dom::array;
using DomType = simdjson::dom::element_type;

class Dom {
public:
    // Throws JsonError as parse(text) does.
    explicit Dom(std::string_view text);
    explicit Dom(const QByteArray& text)
        : Dom(std::string_view(text.constData(), size_t(text.size()))) {}
    Dom(const Dom&) = delete;
    Dom& operator=(const Dom&) = delete;

    simdjson::dom::element root() const { return _root; }
    // The text simdjson read: the one given, or the library's writing of it when simdjson refused that.
    std::string_view text() const { return _text; }

private:
    simdjson::dom::parser _parser;
    std::string_view _text;
    std::string _libraryText; // the library's reading, written out again, when simdjson refused the text
    simdjson::dom::element _root;
};

// A large list or object read a run of its items at a time: each run is parsed by one parser whose
// buffers stay small and warm, however large the text, and visit(run, items) gets the run as a list or
// object of those items and each item's text (a view into text: an element, or a member "key": value,
// with the blanks around it), in order. Returns false, with no more runs visited, for a text this does
// not read as it stands (a syntax or UTF-8 error, a zero byte, a top level other than open, a stray
// comma, nesting beyond maxDepth) or when visit returns false; the caller then reads the whole text
// with a Dom, whose verdict and values are parse()'s. An empty list or object visits nothing.
using RunVisit = std::function<bool(DomElement run, std::span<const std::string_view> items)>;
bool forEachRun(std::string_view text, char open, const RunVisit& visit);

// parser.parse(data, size, copyForPadding) under the nesting rule of every reader (maxDepth lists and
// objects, whatever lies at the bottom): simdjson's own count takes one level less when the innermost
// list or object holds a value, so such a text is read again by a parser one level deeper, which the
// parser then keeps; a text nested deeper than maxDepth gives DEPTH_ERROR.
simdjson::error_code parseWithinDepth(simdjson::dom::parser& parser, const char* data, size_t size,
                                      bool copyForPadding, DomElement& root);

// The value as parse() builds it (members in file order, a repeated key in its first place with its last
// value, non-negative integers unsigned).
Json toJson(DomElement value);

// The last member named key, as parse() would find it; nullopt when there is none.
std::optional<DomElement> lastMember(DomObject object, std::string_view key);

// The type's name as the library writes it in messages ("object", "array", "string", "number", ...).
const char* typeName(DomElement value);

inline bool isString(DomElement value) {
    return value.type() == DomType::STRING;
}
inline bool isObject(DomElement value) {
    return value.type() == DomType::OBJECT;
}
inline bool isArray(DomElement value) {
    return value.type() == DomType::ARRAY;
}
// Only for a string, an object or a list, as the type says.
inline std::string_view stringOf(DomElement value) {
    return value.get_string().value_unsafe();
}
inline DomObject objectOf(DomElement value) {
    return value.get_object().value_unsafe();
}
inline DomArray arrayOf(DomElement value) {
    return value.get_array().value_unsafe();
}

} // namespace tolvanex::json
