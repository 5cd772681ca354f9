#pragma once

// The questions of a bank in compact, immutable form, and the one way pages read a question.
//
// Every text a page reads (question texts, option keys and texts, correct answers) is kept once, one
// after the other, in one buffer, already normalised as the pages show it; a record names its texts by
// place and length, and its options are a run of the bank's option table, in the file's order. Members
// the pages never read are not kept. A bank is read straight from the parser's tape, a run of the list
// at a time (no document in between), and never changes afterwards.

#include "core/base/indexiterator.h"
#include "core/base/largebuffer.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanex {

class QuestionRecords;

// A question or option text as the pages show it, appended to out: line feeds become blanks, then
// white space goes from both ends (Unicode white space included).
void appendShownText(std::string& out, std::string_view raw);

struct QuestionChoice {
    QString key;
    QString text;
};

// One question: one of a bank's records, or a JSON object (a record a test or a page holds). Cheap to
// copy; views what it was made from, which must outlive it. Reading a record never fails: a field that
// is missing or of another kind reads as empty.
class QuestionRecord {
public:
    QuestionRecord(const QuestionRecords& set, size_t index)
        : _set(&set)
        , _index(index) {}
    QuestionRecord(const Json& record) // NOLINT(google-explicit-constructor): a JSON record reads alike
        : _json(&record) {}

    // "question_text" when it is a text, else empty.
    std::string_view textUtf8() const;
    QString text() const;
    // "choices" in its order when it is an object (an option that is not a text reads as its JSON
    // text, null as empty), else none.
    std::vector<QuestionChoice> choices() const;
    // "correct_answer" when it is a text.
    std::optional<QString> correctAnswer() const;
    // A question the pages can show: a text "question_text", an object "choices" with at least one
    // option and a text "correct_answer".
    bool isQuestion() const;

private:
    const QuestionRecords* _set = nullptr;
    size_t _index = 0;
    const Json* _json = nullptr;
};

class QuestionRecords {
public:
    enum class Texts { Normalise, AsTheyAre };

    QuestionRecords() = default;

    // The records of a bank's JSON text, which must be a list of objects; with Texts::Normalise, line
    // feeds in the question and option texts become blanks and both ends are trimmed (Unicode white
    // space included). Throws JsonError with parse()'s words for a text it does not read (syntax,
    // UTF-8, depth), "The questions file must be a JSON list, not <type>" or "A question must be a JSON
    // object, not <type>".
    static QuestionRecords parse(std::string_view utf8, Texts texts = Texts::Normalise);
    // Records taken as they are (tests, benchmarks); anything but an object is a record without fields.
    static QuestionRecords fromJson(const std::vector<Json>& records);

    size_t size() const { return _records.size(); }
    bool empty() const { return _records.empty(); }
    QuestionRecord operator[](size_t i) const { return QuestionRecord(*this, i); }

    using iterator = IndexIterator<QuestionRecords, QuestionRecord>;
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }

    // All question texts together, in bytes (to size what is built from them).
    size_t textBytes() const { return _questionBytes; }
    // Bytes held (for the benchmarks' accounting).
    size_t bytes() const;

private:
    friend class QuestionRecord;
    friend class QuestionRecordsBuilder;

    struct Span {
        uint32_t begin = 0;
        uint32_t size = 0;
    };
    enum Flag : uint8_t { kTextIsText = 1, kChoicesIsObject = 2, kAnswerIsText = 4 };
    struct Record {
        Span text;
        Span answer;
        uint32_t firstChoice = 0;
        uint32_t choiceCount = 0;
        uint8_t flags = 0;
    };
    struct Choice {
        Span key;
        Span text;
    };

    std::string_view _view(Span s) const { return std::string_view(_text.data() + s.begin, s.size); }

    // A large bank's tables are in pages of their own (LargeTable): a fault per 2 MB, not per 4 KB.
    LargeTable<char> _text;
    LargeTable<Record> _records;
    LargeTable<Choice> _choices;
    size_t _questionBytes = 0;
};

} // namespace tolvanex
