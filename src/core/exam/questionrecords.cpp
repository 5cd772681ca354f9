/*
 * Turns a bank's JSON text into flat tables and reads questions back out of them. parse() hands
 * each object of the list to the builder, which appends texts to one buffer and stores their
 * offsets and lengths in record and option entries. The reading methods serve two sources: a null
 * _set means a plain JSON value, otherwise the tables. Flags record which fields had the expected
 * kind, so an empty text stays distinct from a missing one.
 */
#include "core/exam/questionrecords.h"

#include "core/base/largebuffer.h"
#include "core/json/jsondom.h"

#include <cstring>
#include <limits>
#include <unordered_map>

namespace tolvanex {

namespace {

bool isAsciiSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Null covers both a non-object and an absent name, so callers need one test. The pointer leads
// into record and is good only while record is alive and unchanged.
const Json* memberOf(const Json& record, const char* key) {
    if (!record.is_object())
        return nullptr;
    const auto it = record.find(key);
    return it != record.end() ? &*it : nullptr;
}

const char* const kTextKey = "question_text";
const char* const kChoicesKey = "choices";
const char* const kAnswerKey = "correct_answer";

// A bank read from at least this much text builds its tables in pages of their own.
constexpr size_t kOwnPagesFrom = size_t(256) << 10;

} // namespace

namespace {

// Into a std::string or a LargeTable<char>.
template <class Out> void appendShown(Out& out, std::string_view raw) {
    // A line feed is white space as well: the ends are the same whether it has become a blank yet.
    size_t begin = 0;
    size_t end = raw.size();
    while (begin < end && isAsciiSpace(static_cast<unsigned char>(raw[begin])))
        ++begin;
    while (end > begin && isAsciiSpace(static_cast<unsigned char>(raw[end - 1])))
        --end;
    // Only the two end bytes decide: "é" in the middle stays on the fast path, while at an end it
    // costs a trip through QString, whose trimmed() knows Unicode white space.
    if (begin < end && (static_cast<unsigned char>(raw[begin]) >= 0x80 ||
                        static_cast<unsigned char>(raw[end - 1]) >= 0x80)) {
        // A non-ASCII character at an end may be white space too (no-break space, ideographic space).
        QString text = QString::fromUtf8(raw.data() + begin, qsizetype(end - begin));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QByteArray trimmed = text.trimmed().toUtf8();
        out.append(trimmed.constData(), size_t(trimmed.size()));
        return;
    }
    // Marks where this text starts, so the line feed pass below touches just the new bytes and not
    // texts appended earlier. "\n Zwei\nDrei " is added as "Zwei Drei".
    const size_t at = out.size();
    out.append(raw.data() + begin, end - begin);
    char* const last = out.data() + out.size();
    for (char* c = out.data() + at; (c = static_cast<char*>(std::memchr(c, '\n', size_t(last - c)))); ++c)
        *c = ' ';
}

} // namespace

void appendShownText(std::string& out, std::string_view raw) {
    appendShown(out, raw);
}

// ---- QuestionRecord

std::string_view QuestionRecord::textUtf8() const {
    // The view points into the JSON string or the set's buffer without a copy, so it must not
    // outlive its source.
    if (!_set) {
        const Json* text = _json ? memberOf(*_json, kTextKey) : nullptr;
        return text && text->is_string() ? std::string_view(text->get_ref<const std::string&>())
                                         : std::string_view();
    }
    const QuestionRecords::Record& r = _set->_records[_index];
    return r.flags & QuestionRecords::kTextIsText ? _set->_view(r.text) : std::string_view();
}

QString QuestionRecord::text() const {
    const std::string_view text = textUtf8();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::vector<QuestionChoice> QuestionRecord::choices() const {
    std::vector<QuestionChoice> out;
    if (!_set) {
        const Json* choices = _json ? memberOf(*_json, kChoicesKey) : nullptr;
        if (!choices || !choices->is_object())
            return out;
        out.reserve(choices->size());
        for (const auto& [key, value] : choices->items())
            out.push_back({json::toQString(key), json::displayText(value)});
        return out;
    }
    const QuestionRecords::Record& r = _set->_records[_index];
    out.reserve(r.choiceCount);
    for (uint32_t c = r.firstChoice; c < r.firstChoice + r.choiceCount; ++c) {
        const QuestionRecords::Choice& choice = _set->_choices[c];
        const std::string_view key = _set->_view(choice.key);
        const std::string_view text = _set->_view(choice.text);
        out.push_back({QString::fromUtf8(key.data(), qsizetype(key.size())),
                       QString::fromUtf8(text.data(), qsizetype(text.size()))});
    }
    return out;
}

std::optional<QString> QuestionRecord::correctAnswer() const {
    if (!_set) {
        const Json* answer = _json ? memberOf(*_json, kAnswerKey) : nullptr;
        if (!answer || !answer->is_string())
            return std::nullopt;
        return json::toQString(answer->get_ref<const std::string&>());
    }
    const QuestionRecords::Record& r = _set->_records[_index];
    // An answer that is an empty text still returns a value; a missing one or one of another kind
    // gives nullopt.
    if (!(r.flags & QuestionRecords::kAnswerIsText))
        return std::nullopt;
    const std::string_view answer = _set->_view(r.answer);
    return QString::fromUtf8(answer.data(), qsizetype(answer.size()));
}

bool QuestionRecord::isQuestion() const {
    if (!_set) {
        if (!_json)
            return false;
        const Json* text = memberOf(*_json, kTextKey);
        const Json* choices = memberOf(*_json, kChoicesKey);
        const Json* answer = memberOf(*_json, kAnswerKey);
        return text && text->is_string() && choices && choices->is_object() && !choices->empty() && answer &&
               answer->is_string();
    }
    const QuestionRecords::Record& r = _set->_records[_index];
    // The three bits together make 7, and comparing with the full mask demands each of them. An
    // empty choices object sets its bit as well, hence the separate count.
    constexpr uint8_t all =
        QuestionRecords::kTextIsText | QuestionRecords::kChoicesIsObject | QuestionRecords::kAnswerIsText;
    return (r.flags & all) == all && r.choiceCount > 0;
}

// ---- Building

class QuestionRecordsBuilder {
public:
    QuestionRecordsBuilder(size_t textBytes, QuestionRecords::Texts texts)
        : _normalise(texts == QuestionRecords::Texts::Normalise) {
        // textBytes is the size of the JSON text, not of the texts kept. From 262144 bytes up the
        // tables are replaced, before anything is reserved or stored in them.
        if (textBytes >= kOwnPagesFrom) {
            _out._text = LargeTable<char>(true);
            _out._records = LargeTable<QuestionRecords::Record>(true);
            _out._choices = LargeTable<QuestionRecords::Choice>(true);
        }
        // The texts are most of the list's bytes: room for all of them, written only where used.
        _out._text.reserve(textBytes);
    }

    // Room for the whole list, judged from the share of it read so far.
    void reserveFor(double fraction) {
        // A share of nothing cannot be scaled, and a full one leaves nothing to come. With 1000
        // records read from a quarter of the text, room is made for about 4416.
        if (fraction <= 0 || fraction >= 1)
            return;
        const auto scaled = [fraction](size_t n) {
            return size_t(double(n) / fraction * 1.1) + 16;
        };
        _out._records.reserve(scaled(_out._records.size()));
        _out._choices.reserve(scaled(_out._choices.size()));
    }

    void add(json::DomObject object) {
        // The last member of each name, as parse() keeps it.
        json::DomElement text, choices, answer;
        bool hasText = false, hasChoices = false, hasAnswer = false;
        // Values are only remembered here and stored after the loop, so an overridden member
        // leaves no bytes in the buffer. If "choices" appears as an object and later as a number,
        // the number wins and the record has no options.
        for (const simdjson::dom::key_value_pair member : object) {
            const std::string_view key = member.key;
            if (key == kTextKey) {
                text = member.value;
                hasText = true;
            } else if (key == kChoicesKey) {
                choices = member.value;
                hasChoices = true;
            } else if (key == kAnswerKey) {
                answer = member.value;
                hasAnswer = true;
            }
        }
        QuestionRecords::Record r;
        r.firstChoice = uint32_t(_out._choices.size());
        if (hasText && json::isString(text)) {
            r.flags |= QuestionRecords::kTextIsText;
            r.text = _shown(json::stringOf(text));
            _out._questionBytes += r.text.size;
        }
        if (hasChoices && json::isObject(choices)) {
            r.flags |= QuestionRecords::kChoicesIsObject;
            _addChoices(json::objectOf(choices));
            // Derived from the table's growth, not from the object's size: keys A, B, A yield 2.
            r.choiceCount = uint32_t(_out._choices.size() - r.firstChoice);
        }
        if (hasAnswer && json::isString(answer)) {
            r.flags |= QuestionRecords::kAnswerIsText;
            // Answers, like option keys, go in byte for byte even when texts are normalised.
            r.answer = _raw(json::stringOf(answer));
        }
        _out._records.push_back(r);
    }

    QuestionRecords finish() { return std::move(_out); }

private:
    using Span = QuestionRecords::Span;

    Span _spanFrom(size_t at) {
        // Checked after the append: once the total fits in 32 bits, so do both the start and the
        // length, as neither exceeds it.
        if (_out._text.size() > std::numeric_limits<uint32_t>::max())
            throw JsonError(std::string("The questions file is too large"));
        return Span{uint32_t(at), uint32_t(_out._text.size() - at)};
    }
    Span _raw(std::string_view s) {
        const size_t at = _out._text.size();
        _out._text.append(s.data(), s.size());
        return _spanFrom(at);
    }
    Span _shown(std::string_view s) {
        if (!_normalise)
            return _raw(s);
        const size_t at = _out._text.size();
        appendShown(_out._text, s);
        return _spanFrom(at);
    }
    // An option's text: a text as the pages show it, null as empty, any other value as its JSON text.
    Span _optionText(json::DomElement value) {
        if (json::isString(value))
            return _shown(json::stringOf(value));
        // The empty span starts at the current end, which fits in 32 bits because each append
        // before it was checked by _spanFrom().
        if (value.type() == json::DomType::NULL_VALUE)
            return Span{uint32_t(_out._text.size()), 0};
        const QByteArray text = json::dump(json::toJson(value));
        return _raw(std::string_view(text.constData(), size_t(text.size())));
    }

    // A repeated key keeps its first place and takes its last value, as parse() reads it.
    void _addChoices(json::DomObject object) {
        // Duplicates are sought from here on, within this question; the same key in an earlier
        // question is unrelated.
        const size_t first = _out._choices.size();
        constexpr size_t kFewOptions = 16;
        // Up to 16 options a linear scan avoids filling a map; beyond that, hashing keeps the work
        // from growing with the square of the option count.
        const bool many = object.size() > kFewOptions;
        // Its keys view the parser's strings, not _out._text, whose memory may move as texts are
        // appended.
        std::unordered_map<std::string_view, size_t> places; // only for many options
        for (const simdjson::dom::key_value_pair member : object) {
            const std::string_view key = member.key;
            size_t same = std::string_view::npos;
            if (many) {
                const auto [it, added] = places.try_emplace(key, _out._choices.size());
                if (!added)
                    same = it->second;
            } else {
                for (size_t c = first; c < _out._choices.size(); ++c) {
                    if (_out._view(_out._choices[c].key) == key) {
                        same = c;
                        break;
                    }
                }
            }
            if (same != std::string_view::npos) {
                // {"A":"x","B":"y","A":"z"} gives A=z, B=y. The bytes of x stay in the buffer, no
                // longer named by an entry.
                _out._choices[same].text = _optionText(member.value);
                continue;
            }
            QuestionRecords::Choice choice;
            choice.key = _raw(key);
            choice.text = _optionText(member.value);
            _out._choices.push_back(choice);
        }
    }

    const bool _normalise;
    QuestionRecords _out;
};

// Tries the run reader first. Its builder lives in the inner block, so when the reader stops
// midway the partial records are dropped and the list is built anew, without duplicates.
QuestionRecords QuestionRecords::parse(std::string_view utf8, Texts texts) {
    {
        // The list a run at a time, with one small parser.
        QuestionRecordsBuilder builder(utf8.size(), texts);
        bool first = true;
        const bool read =
            json::forEachRun(utf8, '[', [&](json::DomElement run, std::span<const std::string_view> items) {
                for (const json::DomElement element : json::arrayOf(run)) {
                    if (!json::isObject(element))
                        return false; // the whole text's reading gives the verdict
                    builder.add(json::objectOf(element));
                }
                if (first) {
                    first = false;
                    // The distance from the first item's start to the last one's end is what this
                    // run covered; a quarter of utf8 gives a fraction of 0.25.
                    const size_t bytes =
                        size_t(items.back().data() + items.back().size() - items.front().data());
                    builder.reserveFor(double(bytes) / double(utf8.size()));
                }
                return true;
            });
        if (read)
            return builder.finish();
    }
    // Anything the run reader does not take as it stands: the whole text's verdict and values.
    const json::Dom dom(utf8);
    if (!json::isArray(dom.root()))
        throw JsonError(std::string("The questions file must be a JSON list, not ") +
                        json::typeName(dom.root()));
    QuestionRecordsBuilder builder(dom.text().size(), texts);
    for (const json::DomElement element : json::arrayOf(dom.root())) {
        // Reached by a list such as [{}, 5]: the run callback only returns false at the 5, and the
        // message is made here.
        if (!json::isObject(element))
            throw JsonError(std::string("A question must be a JSON object, not ") + json::typeName(element));
        builder.add(json::objectOf(element));
    }
    return builder.finish();
}

QuestionRecords QuestionRecords::fromJson(const std::vector<Json>& records) {
    Json list = Json::array();
    // Non-objects become {} since parse() would refuse them, and each record keeps its index.
    // Going through text lets the same builder fill the tables.
    for (const Json& record : records)
        list.push_back(record.is_object() ? record : Json::object());
    const QByteArray text = json::dump(list);
    return parse(std::string_view(text.constData(), size_t(text.size())), Texts::AsTheyAre);
}

size_t QuestionRecords::bytes() const {
    return sizeof(*this) + _text.bytes() + _records.bytes() + _choices.bytes();
}

} // namespace tolvanex
