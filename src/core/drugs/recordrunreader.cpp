#include "core/drugs/recordrunreader.h"

#include "core/base/parallel.h"
#include "core/drugs/drugrecordsbuilder.h"
#include "core/drugs/plainrecordreader.h"
#include "core/json/jsondom.h"
#include "core/json/jsonlist.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tolvanex {

namespace {

// A member's value in the value table's form (`out`: the parser's own text, or `key` written for a
// value that is not a text); false for null. Numbers are written as the JSON writer writes them (the
// shortest text that reads back the same double, with ".0" on whole doubles).
bool valueKeyOf(simdjson::dom::element value, std::string& key, std::string_view& out) {
    using Type = simdjson::dom::element_type;
    char buffer[64];
    const auto setNonText = [&key](const char* begin, const char* end) {
        key.assign(1, ValueTable::kNonTextTag);
        key.append(begin, end);
    };
    out = {};
    switch (value.type()) {
    case Type::STRING: {
        out = value.get_string().value_unsafe();
        return true;
    }
    case Type::INT64: {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get_int64().value_unsafe()).ptr;
        setNonText(buffer, end);
        out = key;
        return true;
    }
    case Type::UINT64: {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get_uint64().value_unsafe()).ptr;
        setNonText(buffer, end);
        out = key;
        return true;
    }
    case Type::DOUBLE: {
        const char* end =
            nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value.get_double().value_unsafe());
        setNonText(buffer, end);
        out = key;
        return true;
    }
    case Type::BOOL:
        key.assign(1, ValueTable::kNonTextTag);
        key += value.get_bool().value_unsafe() ? "true" : "false";
        out = key;
        return true;
    case Type::NULL_VALUE:
        return false;
    case Type::ARRAY:
    case Type::OBJECT: {
        // The parser has bounded the nesting as the full parse does.
        const QByteArray text = json::dump(json::toJson(value));
        key.assign(1, ValueTable::kNonTextTag);
        key.append(text.constData(), size_t(text.size()));
        out = key;
        return true;
    }
    }
    return false;
}

bool isRecordTextBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// About this many bytes of the list are parsed at a time: the parser's buffers (several times the
// bytes they parse) stay small and are reused, so a set of any size costs no more memory for them
// than one run does.
constexpr size_t kRunBytes = 64 * 1024;

// Whether a run holds nothing but blanks: an empty list, or a stray comma ("[{},]") that the full
// parse reports.
bool isBlankRun(std::string_view run) {
    return std::all_of(run.begin(), run.end(), isRecordTextBlank);
}

// Reads runs of the list straight into records: the plain ones by the plain reader, any other through
// simdjson's tape. `readable` is the end of the text the runs lie in; textBytes judges the builder's
// tables (0: ordinary heap memory). A run fails to read for anything the fast readers do not take as it
// stands (a syntax or UTF-8 error, a record that is not an object, nesting beyond the limit, a set too
// large): the full parse then gives the verdict.
class RunReader {
public:
    RunReader(const char* readable, size_t textBytes)
        : builder(textBytes)
        , _readable(readable) {}

    DrugRecordsBuilder builder;

    bool read(std::string_view run) {
        if (isBlankRun(run))
            return false;
        const size_t plain = readPlainRecords(run, _readable, builder, _members, _nonTextKeys);
        if (plain == kNoList || (plain < run.size() && !readParsed(run.substr(plain))))
            return false;
        return !builder.tooLarge();
    }

    // The list's items from the first one (after its opening bracket) as far as they are plain: the
    // place where the plain reader stopped (kNoList: no list), and whether that is the bracket that
    // closes the list.
    size_t readPlainFromStart(std::string_view afterOpening, bool* closed) {
        return readPlainRecords(afterOpening, _readable, builder, _members, _nonTextKeys, closed);
    }

    // The rest of a run from an item the plain reader left; blank, it hides a stray comma.
    bool readParsed(std::string_view rest) {
        if (isBlankRun(rest))
            return false;
        // Made when a run first needs it: most sets never do. Nesting deeper than the full parse takes
        // is refused by the parser itself (then the full parse gives its verdict).
        if (!_parser) {
            _parser.emplace();
            if (_parser->allocate(2 * kRunBytes, size_t(json::maxDepth)) != simdjson::SUCCESS)
                return false;
        }
        _piece.assign(1, '[');
        _piece.append(rest);
        _piece.push_back(']');
        _piece.reserve(_piece.size() + simdjson::SIMDJSON_PADDING);
        simdjson::dom::element root;
        if (_parser->parse(_piece.data(), _piece.size(), false).get(root) != simdjson::SUCCESS)
            return false;
        const simdjson::dom::array list = root.get_array().value_unsafe();
        for (const simdjson::dom::element element : list) {
            simdjson::dom::object record;
            if (element.get_object().get(record) != simdjson::SUCCESS)
                return false;
            _members.clear();
            size_t m = 0;
            for (const simdjson::dom::key_value_pair member : record) {
                if (m == _nonTextKeys.size())
                    _nonTextKeys.emplace_back();
                PendingMember pending;
                pending.key = member.key;
                pending.present = valueKeyOf(member.value, _nonTextKeys[m], pending.value);
                if (pending.present) {
                    pending.hash = ValueTable::hashOf(pending.value);
                    builder.prefetch(pending.hash);
                }
                _members.push_back(pending);
                ++m;
            }
            addRecord(builder, _members);
        }
        return true;
    }

private:
    const char* _readable;
    std::optional<simdjson::dom::parser> _parser;
    std::string _piece;
    // One record's members before they are added; a non-text value's key is written into a string of
    // its own (a deque keeps its strings in place as it grows) so that the views stay valid until the
    // record is added.
    std::vector<PendingMember> _members;
    std::deque<std::string> _nonTextKeys;
};

// Runs [begin, end) read into a builder; nothing when one of them fails.
std::optional<DrugRecordsBuilder> readRuns(const std::vector<std::string_view>& runs, size_t begin,
                                           size_t end, const char* readable, size_t textBytes) {
    RunReader reader(readable, textBytes);
    for (size_t i = begin; i < end; ++i) {
        if (!reader.read(runs[i]))
            return std::nullopt;
    }
    return std::move(reader.builder);
}

// A set this large is read by several threads at once, each taking a stretch of runs of its own, at
// least about 4 MB: below that, starting the threads and putting their records together cost more than
// they save. The stretches' tables are heap memory of each thread's own: on a virtual machine, mapping
// and unmapping in several threads at once makes every thread wait for the others.
constexpr size_t kRunsPerReader = 64;
constexpr unsigned kMostReaders = 8;

// The list read by one reader: the plain items from its start, then, from the first item that is not
// plain, run after run. Nothing when a run fails.
std::optional<DrugRecords> readAlone(std::string_view text, size_t open) {
    RunReader reader(text.data() + text.size(), text.size());
    const std::string_view afterOpening = text.substr(open + 1);
    bool closed = false;
    const size_t at = reader.readPlainFromStart(afterOpening, &closed);
    if (at == kNoList)
        return std::nullopt;
    if (closed) {
        if (!isBlankRun(afterOpening.substr(at + 1)) || reader.builder.tooLarge())
            return std::nullopt;
        return reader.builder.finish();
    }
    const std::vector<std::string_view> runs = json::listPieces(text, open, kRunBytes);
    if (runs.empty())
        return std::nullopt;
    const char* const stop = afterOpening.data() + at; // an item's start: after a comma, or the first
    for (const std::string_view run : runs) {
        if (run.data() >= stop) {
            if (!reader.read(run))
                return std::nullopt;
        } else if (run.data() + run.size() > stop) {
            if (!reader.readParsed(run.substr(size_t(stop - run.data()))))
                return std::nullopt;
        }
    }
    if (reader.builder.tooLarge())
        return std::nullopt;
    return reader.builder.finish();
}

} // namespace

std::optional<DrugRecords> readRecordsFast(std::string_view text, unsigned threads) {
    // The full parse reads a zero byte as the end of the text; simdjson does not.
    if (std::memchr(text.data(), 0, text.size()))
        return std::nullopt;
    const size_t open = text.find_first_not_of(" \t\n\r");
    if (open == std::string_view::npos || text[open] != '[')
        return std::nullopt;
    // One reader reads the list from its start with no cutting first, as long as its items are plain.
    const size_t aboutRuns = text.size() / kRunBytes + 1;
    if ((threads ? threads
                 : std::min<size_t>({usableProcessors(), kMostReaders, aboutRuns / kRunsPerReader})) <= 1)
        return readAlone(text, open);
    const std::vector<std::string_view> runs = json::listPieces(text, open, kRunBytes);
    if (runs.empty())
        return std::nullopt;
    if (runs.size() == 1 && isBlankRun(runs[0]))
        return DrugRecords();
    const size_t readers =
        threads ? std::min<size_t>(threads, runs.size())
                : std::min<size_t>({usableProcessors(), kMostReaders, runs.size() / kRunsPerReader});
    if (readers <= 1) {
        std::optional<DrugRecordsBuilder> alone =
            readRuns(runs, 0, runs.size(), text.data() + text.size(), text.size());
        if (!alone)
            return std::nullopt;
        return alone->finish();
    }

    // Stretches of about equal bytes, in list order.
    std::vector<size_t> firstRun(readers + 1, runs.size());
    firstRun[0] = 0;
    size_t reader = 0, sum = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        while (reader + 1 < readers && sum >= text.size() * (reader + 1) / readers && firstRun[reader] < i)
            firstRun[++reader] = i;
        sum += runs[i].size();
    }
    for (size_t r = reader + 1; r <= readers; ++r)
        firstRun[r] = runs.size();

    std::vector<std::optional<DrugRecordsBuilder>> parts(readers);
    std::vector<char> failed(readers, 0);
    const auto readStretch = [&](size_t r) {
        if (firstRun[r] == firstRun[r + 1])
            return;
        // A stretch must not throw: memory running out in one fails it like a run that fails.
        try {
            parts[r] = readRuns(runs, firstRun[r], firstRun[r + 1], text.data() + text.size(), 0);
            failed[r] = !parts[r];
        } catch (...) {
            failed[r] = 1;
        }
    };
    runStretches(readers, readStretch);
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        return std::nullopt;

    // The first stretch's ids are already those of a single reading: the others join it.
    DrugRecordsBuilder builder = parts[0] ? std::move(*parts[0]) : DrugRecordsBuilder(text.size());
    parts[0].reset();
    for (std::optional<DrugRecordsBuilder>& part : parts) {
        if (part)
            builder.append(*part);
        part.reset(); // its memory goes back before the next part's is used
    }
    if (builder.tooLarge())
        return std::nullopt;
    return builder.finish();
}

} // namespace tolvanex
