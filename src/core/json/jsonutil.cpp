#include "core/json/jsonutil.h"

#include "core/json/jsondom.h"
#include "core/json/jsonelements.h"
#include "core/json/jsonlist.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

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
    // outerDepth: the lists and objects around the value this builds (an element of a walked list has
    // its list around it), which count towards the limit too.
    explicit BoundedDocumentBuilder(Json& root, int outerDepth = 0)
        : json_sax_dom_parser(root, true)
        , _depth(outerDepth) {}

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

    int _depth;
    bool _tooDeep = false;
};

// Builds the elements of a top-level list or object one at a time and hands each to a visitor.
class ElementWalker {
public:
    using Visit = std::function<void(const std::string* key, const Json& element)>;
    ElementWalker(Container expected, std::string_view what, const Visit& visit)
        : _expected(expected)
        , _what(what)
        , _visit(visit) {}

    bool null() {
        return _value("null", [](auto& b) { return b.null(); });
    }
    bool boolean(bool v) {
        return _value("boolean", [v](auto& b) { return b.boolean(v); });
    }
    bool number_integer(Json::number_integer_t v) {
        return _value("number", [v](auto& b) { return b.number_integer(v); });
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return _value("number", [v](auto& b) { return b.number_unsigned(v); });
    }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return _value("number", [v, &s](auto& b) { return b.number_float(v, s); });
    }
    bool string(Json::string_t& v) {
        return _value("string", [&v](auto& b) { return b.string(v); });
    }
    bool binary(Json::binary_t& v) {
        return _value("binary", [&v](auto& b) { return b.binary(v); });
    }
    bool start_object(std::size_t n) {
        if (_depth == 0)
            return _openTop(Container::Object);
        return _open([n](auto& b) { return b.start_object(n); });
    }
    bool end_object() {
        return _close([](auto& b) { return b.end_object(); });
    }
    bool start_array(std::size_t n) {
        if (_depth == 0)
            return _openTop(Container::List);
        return _open([n](auto& b) { return b.start_array(n); });
    }
    bool end_array() {
        return _close([](auto& b) { return b.end_array(); });
    }
    bool key(Json::string_t& k) {
        if (_depth == 1) {
            _key = k;
            return true;
        }
        return _builder->key(k);
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        throw JsonError(std::string("Invalid JSON: ") + e.what());
    }

    bool tooDeep() const { return _tooDeep || (_builder && _builder->tooDeep()); }

private:
    bool _openTop(Container found) {
        if (found != _expected)
            _wrongTop(found == Container::List ? "array" : "object");
        _depth = 1;
        return true;
    }
    // The words of requireObject and requireArray, so that a walk fails as a whole parse would.
    [[noreturn]] void _wrongTop(const char* found) const {
        throw JsonError(
            std::string(_what) +
            (_expected == Container::List ? " must be a JSON list, not " : " must be a JSON object, not ") +
            found);
    }
    template <typename F> bool _open(F f) {
        if (_depth == 1) {
            _element = Json();
            _builder.emplace(_element, 1);
        }
        ++_depth;
        return f(*_builder);
    }
    template <typename F> bool _close(F f) {
        --_depth;
        if (_depth == 0)
            return true;
        const bool ok = f(*_builder);
        if (_depth == 1)
            _done();
        return ok;
    }
    template <typename F> bool _value(const char* type, F f) {
        if (_depth == 0)
            _wrongTop(type);
        if (_depth > 1)
            return f(*_builder);
        _element = Json();
        _builder.emplace(_element, 1);
        const bool ok = f(*_builder);
        _done();
        return ok;
    }
    void _done() {
        if (_builder->tooDeep())
            _tooDeep = true;
        _builder.reset();
        _visit(_expected == Container::Object ? &_key : nullptr, _element);
        _element = Json();
    }

    Container _expected;
    std::string_view _what;
    const Visit& _visit;
    int _depth = 0;
    bool _tooDeep = false;
    std::string _key;
    Json _element;
    std::optional<BoundedDocumentBuilder> _builder;
};

// Runs the library's parser over text with handler; every failure becomes a JsonError.
template <typename Handler> void runParser(std::string_view text, Handler& handler) {
    try {
        const bool complete = Json::sax_parse(text.begin(), text.end(), &handler);
        if (handler.tooDeep())
            throw JsonError(tooDeepMessage());
        if (!complete)
            throw JsonError(std::string("Invalid JSON"));
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(std::string("Invalid JSON: ") + e.what());
    }
}

// The library's own parser: slower, but its verdict and messages are the ones the program reports.
Json parseWithLibrary(std::string_view text) {
    Json result;
    BoundedDocumentBuilder builder(result);
    runParser(text, builder);
    return result;
}

} // namespace

void forEachElement(std::string_view text, Container expected, std::string_view what,
                    const std::function<void(const std::string* key, const Json& element)>& visit) {
    ElementWalker walker(expected, what, visit);
    runParser(text, walker);
}

QString exactText(std::string_view s) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

namespace {

// Whether value nests no deeper than levels (a list or object counts one level, a value inside it none).
bool nestsWithin(DomElement value, int levels) {
    if (value.type() == DomType::ARRAY) {
        if (levels == 0)
            return false;
        for (const DomElement element : arrayOf(value))
            if (!nestsWithin(element, levels - 1))
                return false;
    } else if (value.type() == DomType::OBJECT) {
        if (levels == 0)
            return false;
        for (const simdjson::dom::key_value_pair member : objectOf(value))
            if (!nestsWithin(member.value, levels - 1))
                return false;
    }
    return true;
}

} // namespace

simdjson::error_code parseWithinDepth(simdjson::dom::parser& parser, const char* data, size_t size,
                                      bool copyForPadding, DomElement& root) {
    simdjson::error_code error = parser.parse(data, size, copyForPadding).get(root);
    if (error == simdjson::DEPTH_ERROR && parser.max_depth() <= size_t(maxDepth)) {
        // simdjson counts the value at the bottom of the innermost list or object as a level of its own,
        // so a text at the limit that ends in a value needs a parser one level deeper.
        error = parser.allocate(std::max(parser.capacity(), size), size_t(maxDepth) + 1);
        if (error == simdjson::SUCCESS)
            error = parser.parse(data, size, copyForPadding).get(root);
    }
    // One level deeper, simdjson also takes a text one list or object past the limit when its innermost
    // one is empty; the walk, bounded by the limit, holds the rule.
    if (error == simdjson::SUCCESS && parser.max_depth() > size_t(maxDepth) && !nestsWithin(root, maxDepth))
        error = simdjson::DEPTH_ERROR;
    return error;
}

// simdjson reads the text; what it accepts, the library's parser accepts with the same values (it
// checks UTF-8 and the grammar as strictly). Whatever simdjson refuses (errors, but also a byte-order
// mark or an integer too large for 64 bits, which the library reads) goes through the library's parser,
// so every verdict and message is the library's; what the library reads, it writes out again for
// simdjson, which reads its own writing.
Dom::Dom(std::string_view text) {
    // The library reads a zero byte as the end of the text; simdjson does not: such a text is the
    // library's.
    if (text.find('\0') == std::string_view::npos &&
        _parser.allocate(text.size(), size_t(maxDepth)) == simdjson::SUCCESS &&
        parseWithinDepth(_parser, text.data(), text.size(), true, _root) == simdjson::SUCCESS) {
        _text = text;
        return;
    }
    const Json read = parseWithLibrary(text);
    _libraryText = read.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    _text = _libraryText;
    if (_parser.allocate(_libraryText.size(), size_t(maxDepth)) != simdjson::SUCCESS ||
        parseWithinDepth(_parser, _libraryText.data(), _libraryText.size(), true, _root) != simdjson::SUCCESS)
        throw JsonError(std::string("Invalid JSON"));
}

namespace {

bool isRunBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAllRunBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isRunBlank);
}

// About this many bytes of items are parsed at a time.
constexpr size_t kRunBytes = 64 * 1024;

} // namespace

bool forEachRun(std::string_view text, char open, const RunVisit& visit) {
    // The library reads a zero byte as the end of the text; simdjson does not. No pass of its own looks
    // for one: a zero byte in an item is no JSON to simdjson (unescaped in a string, or no token), and
    // one before or after the items leaves them uncut, so such a text comes back false all the same.
    const size_t at = text.find_first_not_of(" \t\n\r");
    if (at == std::string_view::npos || text[at] != open)
        return false;
    // The items are cut a stretch at a time, each run parsed right after the cut has read it.
    ItemCutter cutter(text, at);
    std::vector<std::string_view> items;
    const auto endOf = [](std::string_view item) {
        return item.data() + item.size();
    };
    // Items for the run from `first` on: up to one past its end, or to the container's end.
    const auto cutFor = [&](size_t first) {
        while (cutter.state() == ItemCutter::Cutting &&
               (items.size() <= first || size_t(endOf(items.back()) - items[first].data()) <= kRunBytes))
            cutter.cut(kRunBytes, items);
        return cutter.state() != ItemCutter::Refused;
    };
    if (!cutFor(0))
        return false;
    if (cutter.state() == ItemCutter::Closed && items.size() == 1 && isAllRunBlank(items[0]))
        return true;
    // Each run nests as deep as the whole text: the whole text's limit holds for it.
    simdjson::dom::parser parser;
    if (parser.allocate(2 * kRunBytes, size_t(maxDepth)) != simdjson::SUCCESS)
        return false;
    const char close = open == '[' ? ']' : '}';
    std::string piece;
    for (size_t first = 0; first < items.size();) {
        size_t last = first + 1;
        while (last < items.size() && size_t(endOf(items[last]) - items[first].data()) <= kRunBytes)
            ++last;
        const std::span<const std::string_view> run(items.data() + first, last - first);
        // A blank item hides a stray comma ("[1,]"), which parse() reports.
        if (std::any_of(run.begin(), run.end(), isAllRunBlank))
            return false;
        piece.assign(1, open);
        piece.append(run.front().data(), size_t(endOf(run.back()) - run.front().data()));
        piece.push_back(close);
        piece.reserve(piece.size() + simdjson::SIMDJSON_PADDING);
        DomElement root;
        if (parseWithinDepth(parser, piece.data(), piece.size(), false, root) != simdjson::SUCCESS)
            return false;
        const size_t count = open == '[' ? arrayOf(root).size() : objectOf(root).size();
        if (count != run.size() || !visit(root, run))
            return false;
        // The items visited go; the next run's are cut.
        items.erase(items.begin(), items.begin() + std::ptrdiff_t(last));
        first = 0;
        if (!cutFor(0))
            return false;
    }
    return true;
}

// Value for value as the library's parser builds it: members in file order (a repeated key keeps its
// first place and its last value), non-negative integers unsigned, negative ones signed. Lists and
// objects are sized once. The Dom has bounded the nesting, so the recursion is bounded too.
Json toJson(DomElement value) {
    switch (value.type()) {
    case DomType::ARRAY: {
        const DomArray list = arrayOf(value);
        Json result = Json::array();
        auto& elements = result.get_ref<Json::array_t&>();
        elements.reserve(list.size());
        for (const DomElement element : list)
            elements.push_back(toJson(element));
        return result;
    }
    case DomType::OBJECT: {
        const DomObject object = objectOf(value);
        Json result = Json::object();
        auto& members = result.get_ref<Json::object_t&>();
        members.reserve(object.size());
        for (const simdjson::dom::key_value_pair member : object)
            members[member.key] = toJson(member.value);
        return result;
    }
    case DomType::STRING:
        return Json(std::string(stringOf(value)));
    case DomType::INT64: {
        const std::int64_t n = value.get_int64().value_unsafe();
        return n >= 0 ? Json(std::uint64_t(n)) : Json(n);
    }
    case DomType::UINT64:
        return Json(value.get_uint64().value_unsafe());
    case DomType::DOUBLE:
        return Json(value.get_double().value_unsafe());
    case DomType::BOOL:
        return Json(value.get_bool().value_unsafe());
    case DomType::NULL_VALUE:
        break;
    }
    return Json();
}

std::optional<DomElement> lastMember(DomObject object, std::string_view key) {
    std::optional<DomElement> found;
    for (const simdjson::dom::key_value_pair member : object) {
        if (member.key == key)
            found = member.value;
    }
    return found;
}

const char* typeName(DomElement value) {
    switch (value.type()) {
    case DomType::ARRAY:
        return "array";
    case DomType::OBJECT:
        return "object";
    case DomType::STRING:
        return "string";
    case DomType::INT64:
    case DomType::UINT64:
    case DomType::DOUBLE:
        return "number";
    case DomType::BOOL:
        return "boolean";
    case DomType::NULL_VALUE:
        break;
    }
    return "null";
}

Json parse(std::string_view text) {
    const Dom dom(text);
    return toJson(dom.root());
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
