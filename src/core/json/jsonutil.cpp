#include "core/json/jsonutil.h"

#include <QFile>

namespace tolvanex::json {

namespace {

const char* typeName(const Json& v) {
    return v.type_name();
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

} // namespace

Json parse(std::string_view text) {
    Json result;
    BoundedDocumentBuilder builder(result);
    try {
        const bool complete = Json::sax_parse(text.begin(), text.end(), &builder);
        if (builder.tooDeep())
            throw JsonError("Invalid JSON: nested deeper than " + std::to_string(maxDepth) + " levels");
        if (!complete)
            throw JsonError(std::string("Invalid JSON"));
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(std::string("Invalid JSON: ") + e.what());
    }
    return result;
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
