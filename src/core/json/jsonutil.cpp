#include "core/json/jsonutil.h"

#include <QFile>
#include <simdjson.h>

namespace tolvanex::json {

namespace {

const char* typeName(const Json& v) {
    return v.type_name();
}

std::string tooDeepMessage() {
    return "Invalid JSON: nested deeper than " + std::to_string(maxDepth) + " levels";
}

// The library's own document builder, refusing to open a list or an object beyond maxDepth. The
// parser itself keeps its nesting on the heap; only what comes after it recurses.
class BoundedDocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit BoundedDocumentBuilder(Json& root)
        : json_sax_dom_parser(root, true) {}

    bool start_object(std::size_t n) { return _open() && json_sax_dom_parser::start_object(n); }
    bool end_object() {
        --_depth;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t n) { return _open() && json_sax_dom_parser::start_array(n); }
    bool end_array() {
        --_depth;
        return json_sax_dom_parser::end_array();
    }

    bool tooDeep() const { return _tooDeep; }

private:
    bool _open() {
        if (++_depth <= maxDepth)
            return true;
        _tooDeep = true;
        return false;
    }

    int _depth = 0;
    bool _tooDeep = false;
};

// The library's own parser: slower, but its verdict and messages are the ones the program reports.
Json parseWithLibrary(std::string_view text) {
    Json result;
    BoundedDocumentBuilder builder(result);
    try {
        const bool complete = Json::sax_parse(text.begin(), text.end(), &builder);
        if (builder.tooDeep())
            throw JsonError(tooDeepMessage());
        if (!complete)
            throw JsonError(std::string("Invalid JSON"));
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(std::string("Invalid JSON: ") + e.what());
    }
    return result;
}

// Builds our document from simdjson's, value for value as the library's parser builds it: members in
// file order (a repeated key keeps its first place and its last value), non-negative integers
// unsigned, negative ones signed. Lists and objects are sized once. depth counts the lists and objects
// around value.
Json fromParsed(simdjson::dom::element value, int depth) {
    using Type = simdjson::dom::element_type;
    switch (value.type()) {
    case Type::ARRAY: {
        if (depth >= maxDepth)
            throw JsonError(tooDeepMessage());
        const simdjson::dom::array list = value.get_array().value_unsafe();
        Json result = Json::array();
        auto& elements = result.get_ref<Json::array_t&>();
        elements.reserve(list.size());
        for (const simdjson::dom::element element : list)
            elements.push_back(fromParsed(element, depth + 1));
        return result;
    }
    case Type::OBJECT: {
        if (depth >= maxDepth)
            throw JsonError(tooDeepMessage());
        const simdjson::dom::object object = value.get_object().value_unsafe();
        Json result = Json::object();
        auto& members = result.get_ref<Json::object_t&>();
        members.reserve(object.size());
        for (const simdjson::dom::key_value_pair member : object)
            members[member.key] = fromParsed(member.value, depth + 1);
        return result;
    }
    case Type::STRING:
        return Json(std::string(value.get_string().value_unsafe()));
    case Type::INT64: {
        const std::int64_t n = value.get_int64().value_unsafe();
        return n >= 0 ? Json(std::uint64_t(n)) : Json(n);
    }
    case Type::UINT64:
        return Json(value.get_uint64().value_unsafe());
    case Type::DOUBLE:
        return Json(value.get_double().value_unsafe());
    case Type::BOOL:
        return Json(value.get_bool().value_unsafe());
    case Type::NULL_VALUE:
        break;
    }
    return Json();
}

} // namespace

// simdjson reads the text; what it accepts, the library's parser accepts with the same values (it
// checks UTF-8 and the grammar as strictly). Whatever simdjson refuses (errors, but also a byte-order
// mark or an integer too large for 64 bits, which the library reads) goes through the library's parser,
// so every verdict and message is the library's.
Json parse(std::string_view text) {
    // The library reads a zero byte as the end of the text; simdjson does not: such a text is the
    // library's.
    if (text.find('\0') != std::string_view::npos)
        return parseWithLibrary(text);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS)
        return parseWithLibrary(text);
    return fromParsed(root, 0);
}

Json parse(const QByteArray& text) {
    return parse(std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

Json parse(const QString& text) {
    return parse(text.toUtf8());
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw JsonError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

Json readFile(const QString& path) {
    return parse(readBytes(path));
}

QByteArray dump(const Json& value, int indent) {
    const std::string s = value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

const Json& requireObject(const Json& value, std::string_view what) {
    if (!value.is_object())
        throw JsonError(std::string(what) + " must be a JSON object, not " + typeName(value));
    return value;
}

const Json& requireArray(const Json& value, std::string_view what) {
    if (!value.is_array())
        throw JsonError(std::string(what) + " must be a JSON list, not " + typeName(value));
    return value;
}

const Json& member(const Json& object, std::string_view key) {
    requireObject(object);
    const auto it = object.find(key);
    if (it == object.end())
        throw JsonError("missing key \"" + std::string(key) + "\"");
    return *it;
}

QString text(const Json& object, std::string_view key) {
    const Json& v = member(object, key);
    if (!v.is_string())
        throw JsonError("\"" + std::string(key) + "\" must be a text, not " + typeName(v));
    return toQString(v.get_ref<const std::string&>());
}

double number(const Json& object, std::string_view key) {
    const Json& v = member(object, key);
    if (!v.is_number())
        throw JsonError("\"" + std::string(key) + "\" must be a number, not " + typeName(v));
    return v.get<double>();
}

bool has(const Json& object, std::string_view key) {
    if (!object.is_object())
        return false;
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

QString displayText(const Json& value) {
    if (value.is_string())
        return toQString(value.get_ref<const std::string&>());
    if (value.is_null())
        return QString();
    return QString::fromUtf8(dump(value));
}

QString textForm(const Json& value) {
    return value.is_null() ? QStringLiteral("null") : displayText(value);
}

} // namespace tolvanex::json
