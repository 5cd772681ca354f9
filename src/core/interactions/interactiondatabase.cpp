#include "core/interactions/interactiondatabase.h"

#include "core/base/offthreadfree.h"
#include "core/json/jsondom.h"
#include "core/text/lowercase.h"

#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <limits>
#include <mutex>
#include <numeric>
#include <string_view>

namespace tolvanex {

namespace {

const QString unknownSeverity = QStringLiteral("unknown");
const QString noDescription = QStringLiteral("No description available");

// A name as the pages see it: QString::fromUtf8 drops a leading byte-order mark, so the table does too.
std::string_view withoutMark(std::string_view name) {
    constexpr std::string_view mark = "\xef\xbb\xbf";
    return name.substr(0, mark.size()) == mark ? name.substr(mark.size()) : name;
}

std::string_view utf8View(const QByteArray& bytes) {
    return {bytes.constData(), size_t(bytes.size())};
}

// A listing "name": value wrapped into a document of its own, padded as the parser reads it, and parsed.
bool parseInteractionListing(simdjson::dom::parser& parser, std::string& piece, std::string_view listing,
                             simdjson::dom::object& out) {
    piece.assign(1, '{');
    piece.append(listing);
    piece.push_back('}');
    piece.reserve(piece.size() + simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    return parser.parse(piece.data(), piece.size(), false).get(root) == simdjson::SUCCESS &&
           root.get_object().get(out) == simdjson::SUCCESS;
}

// An entry's pair list ("detailed_interactions", its last listing), when the entry has one.
std::optional<json::DomObject> interactionPairsOf(json::DomElement entry) {
    if (!json::isObject(entry))
        return std::nullopt;
    const std::optional<json::DomElement> detailed =
        json::lastMember(json::objectOf(entry), "detailed_interactions");
    if (!detailed || !json::isObject(*detailed))
        return std::nullopt;
    return json::objectOf(*detailed);
}

// Only the first record of a pair counts; a listing without one is no interaction.
std::optional<json::DomObject> firstInteractionRecord(json::DomElement listing) {
    if (!json::isArray(listing))
        return std::nullopt;
    const json::DomArray list = json::arrayOf(listing);
    const auto first = list.begin();
    if (first == list.end() || !json::isObject(*first))
        return std::nullopt;
    return json::objectOf(*first);
}

} // namespace

// What a record read needs: a parser of its own (the database is read from several threads) and room
// for the listing it parses.
struct InteractionDatabase::RecordReader {
    std::mutex lock;
    simdjson::dom::parser parser;
    std::string piece;
};

InteractionDatabase::InteractionDatabase() = default;
InteractionDatabase::~InteractionDatabase() = default;

std::uint64_t InteractionDatabase::NameTable::hashOf(std::string_view name) {
    return textmatch::Interner::hashOf(withoutMark(name));
}

std::uint32_t InteractionDatabase::NameTable::add(std::string_view name, std::uint64_t hash) {
    name = withoutMark(name);
    const auto newId = std::uint32_t(_spans.size());
    const std::uint32_t id = _lookup.intern(name, hash, newId, [this](std::uint32_t k) { return _text(k); });
    if (id != newId)
        return id;
    if (_bytes.size() + name.size() > std::numeric_limits<std::uint32_t>::max() || newId == UINT32_MAX - 1)
        throw JsonError(QStringLiteral("the interaction data holds too many names"));
    _spans.push_back({std::uint32_t(_bytes.size()), std::uint32_t(name.size())});
    _bytes.append(name);
    return id;
}

std::optional<std::uint32_t> InteractionDatabase::NameTable::find(std::string_view name) const {
    const std::uint32_t id = _lookup.find(withoutMark(name), [this](std::uint32_t k) { return _text(k); });
    if (id == textmatch::Interner::npos)
        return std::nullopt;
    return id;
}

void InteractionDatabase::NameTable::reserve(std::size_t names) {
    _spans.reserve(names);
    _lookup.reserve(names, [this](std::uint32_t k) { return _text(k); });
}

void InteractionDatabase::NameTable::shrink() {
    _bytes.shrink_to_fit();
    _spans.shrink_to_fit();
}

// Builds the index listing by listing, in document order.
class InteractionDatabase::Reader {
public:
    explicit Reader(InteractionDatabase& db)
        : _db(db) {}

    void reserve(size_t listings) {
        _db._names.reserve(qsizetype(listings));
        _db._entries.reserve(listings);
        _db._lowerEnds.reserve(listings);
        _db._table.reserve(listings);
    }

    // One listing "key": value of the document, found at [at, at + length) of the database's text: its
    // name and its second drugs' names are hashed and their slots fetched now, and the listing is
    // indexed with the others of its run (addListed).
    void list(std::string_view key, json::DomElement value, qsizetype at, qsizetype length) {
        const std::uint64_t keyHash = NameTable::hashOf(key);
        _db._table.prefetch(keyHash);
        _listings.push_back({at, length, _listed.size()});
        _listed.push_back({key, keyHash, 0, false});
        if (const std::optional<json::DomObject> pairs = interactionPairsOf(value)) {
            for (const simdjson::dom::key_value_pair pair : *pairs) {
                const std::uint64_t hash = NameTable::hashOf(pair.key);
                _db._table.prefetch(hash);
                _listed.push_back({pair.key, hash, 0, firstInteractionRecord(pair.value).has_value()});
            }
        }
    }

    // Indexes the listings of a run in document order. The names of a run are many: the spans, then
    // the bytes, of the names their slots most likely hold are fetched for all of them, each step
    // while the fetches of the step before are under way, so that a name's look-up rarely waits.
    void addListed() {
        for (Listed& listed : _listed) {
            listed.likely = _db._table.likelyId(listed.hash);
            _db._table.prefetchSpan(listed.likely);
        }
        for (const Listed& listed : _listed)
            _db._table.prefetchText(listed.likely);
        for (size_t k = 0; k < _listings.size(); ++k) {
            const size_t end = k + 1 < _listings.size() ? _listings[k + 1].listedBegin : _listed.size();
            _add(_listings[k], _listings[k].listedBegin, end);
        }
        _listings.clear();
        _listed.clear();
    }

    void finish() {
        _db._entryOfName.resize(_db._table.size(), -1);
        _db._entryOfName.shrink_to_fit();
        _db._pairs.shrink_to_fit();
        _db._lowerNames.squeeze();
        _db._profiles.squeeze();
        _db._table.shrink();
    }

    // The text a run of entries at a time; false for anything that read does not take as it stands.
    bool readRunByRun(std::string_view text) {
        return json::forEachRun(
            text, '{', [&](json::DomElement run, std::span<const std::string_view> listings) {
                if (_db._entries.empty())
                    reserve(size_t(
                        double(listings.size()) * double(text.size()) /
                        double(listings.back().data() + listings.back().size() - listings.front().data())));
                size_t k = 0;
                for (const simdjson::dom::key_value_pair member : json::objectOf(run)) {
                    list(member.key, member.value, qsizetype(listings[k].data() - text.data()),
                         qsizetype(listings[k].size()));
                    ++k;
                }
                addListed();
                return true;
            });
    }

private:
    // A name of the run: a listing's own, or one of its second drugs'.
    struct Listed {
        std::string_view name;
        std::uint64_t hash;
        std::uint32_t likely; // the id the table most likely holds it under
        bool usable;          // a second drug's listing with a record
    };
    struct Listing {
        qsizetype at;
        qsizetype length;
        size_t listedBegin; // its name in _listed, its second drugs after it
    };

    // One listing, its names in _listed[begin, end): the listing's own, then its second drugs'.
    void _add(const Listing& listing, size_t begin, size_t end) {
        const Listed& key = _listed[begin];
        const std::uint32_t id = _db._table.add(key.name, key.hash);
        if (id >= _db._entryOfName.size())
            _db._entryOfName.resize(_db._table.size(), -1);
        std::int32_t e = _db._entryOfName[id];
        if (e < 0) {
            // A new entry, in its first place; a name listed twice reads as its last listing.
            e = std::int32_t(_db._entries.size());
            _db._entryOfName[id] = e;
            _db._entries.push_back({});
            _db._names.append(QString::fromUtf8(key.name.data(), qsizetype(key.name.size())));
            appendLowerCase(_db._lowerNames, key.name);
            _db._lowerEnds.push_back(_db._lowerNames.size());
            _db._profiles.appendUtf8(key.name);
        }
        Entry& entry = _db._entries[size_t(e)];
        entry.listingAt = listing.at;
        entry.listingLength = listing.length;

        // The second drugs: one listed twice reads as its last listing; a listing without a usable
        // record is no interaction. By name id, and among the listings of one name in document order
        // (the place in the low bits).
        _order.clear();
        for (size_t i = begin + 1; i < end; ++i)
            _order.push_back(std::uint64_t(_db._table.add(_listed[i].name, _listed[i].hash)) << 32 | i);
        std::sort(_order.begin(), _order.end());
        std::vector<std::uint32_t>& out = _db._pairs;
        entry.pairsBegin = std::uint32_t(out.size());
        for (auto it = _order.begin(); it != _order.end(); ++it) {
            const auto next = std::next(it);
            if (next != _order.end() && *next >> 32 == *it >> 32)
                continue;
            if (_listed[size_t(std::uint32_t(*it))].usable)
                out.push_back(std::uint32_t(*it >> 32));
        }
        entry.pairsEnd = std::uint32_t(out.size());
    }

    InteractionDatabase& _db;
    std::vector<Listing> _listings; // the run's listings in document order
    std::vector<Listed> _listed;    // their names, in document order
    std::vector<std::uint64_t> _order;
};

std::shared_ptr<const InteractionDatabase> InteractionDatabase::fromText(const QByteArray& text) {
    return _read(text, nullptr);
}

std::shared_ptr<const InteractionDatabase>
InteractionDatabase::fromText(std::shared_ptr<const LargeBuffer> text) {
    const QByteArray view = QByteArray::fromRawData(text->data(), qsizetype(text->size()));
    return _read(view, std::move(text));
}

std::shared_ptr<const InteractionDatabase>
InteractionDatabase::_read(const QByteArray& text, std::shared_ptr<const LargeBuffer> buffer) {
    const auto read = [](const QByteArray& source,
                         std::shared_ptr<const LargeBuffer> memory) -> std::shared_ptr<InteractionDatabase> {
        auto db = makeSharedFreedOffUiThread<InteractionDatabase>();
        db->_sourceBuffer = std::move(memory);
        db->_source = source;
        db->_records = std::make_unique<RecordReader>();
        Reader reader(*db);
        if (!reader.readRunByRun(utf8View(source)))
            return nullptr;
        reader.finish();
        return db;
    };
    try {
        if (auto db = read(text, buffer))
            return db;
    } catch (const JsonError&) { // too many names: the whole parse's verdict comes first
    }
    // The whole parse's verdict and words; what it reads (a text with a byte-order mark, a zero byte
    // or an integer past 64 bits), its own writing holds for the index.
    const json::Dom dom(utf8View(text));
    if (!json::isObject(dom.root()))
        throw JsonError(QStringLiteral("the interaction data is not a JSON object"));
    if (auto db = read(QByteArray(dom.text().data(), qsizetype(dom.text().size())), nullptr))
        return db;
    throw JsonError(std::string("Invalid JSON"));
}

int InteractionDatabase::_entryOf(const QString& name) const {
    const std::optional<std::uint32_t> id = _table.find(utf8View(name.toUtf8()));
    return id && *id < _entryOfName.size() ? _entryOfName[*id] : -1;
}

std::optional<InteractionRecord> InteractionDatabase::_record(const Entry& entry,
                                                              std::string_view second) const {
    const std::lock_guard<std::mutex> hold(_records->lock);
    simdjson::dom::object listing;
    if (!parseInteractionListing(
            _records->parser, _records->piece,
            utf8View(_source).substr(size_t(entry.listingAt), size_t(entry.listingLength)), listing)) {
        // The same bytes parsed when the database was read: only memory can run out here.
        qWarning("The interaction record could not be read again");
        return std::nullopt;
    }
    std::optional<json::DomObject> record;
    for (const simdjson::dom::key_value_pair member : listing) {
        if (const std::optional<json::DomObject> pairs = interactionPairsOf(member.value)) {
            for (const simdjson::dom::key_value_pair pair : *pairs) {
                if (withoutMark(pair.key) == second)
                    record = firstInteractionRecord(pair.value);
            }
        }
    }
    if (!record)
        return std::nullopt;
    InteractionRecord out{unknownSeverity, noDescription};
    for (const simdjson::dom::key_value_pair field : *record) {
        if (field.key == "severity") {
            out.severity = json::isString(field.value)
                               ? QString::fromUtf8(json::stringOf(field.value).data(),
                                                   qsizetype(json::stringOf(field.value).size()))
                               : unknownSeverity;
        } else if (field.key == "description") {
            out.description = json::isString(field.value)
                                  ? QString::fromUtf8(json::stringOf(field.value).data(),
                                                      qsizetype(json::stringOf(field.value).size()))
                                  : noDescription;
        }
    }
    return out;
}

std::optional<InteractionRecord> InteractionDatabase::find(const QString& first,
                                                           const QString& second) const {
    const int entry = _entryOf(first);
    if (entry < 0)
        return std::nullopt;
    const QByteArray secondUtf8 = second.toUtf8();
    const std::optional<std::uint32_t> other = _table.find(utf8View(secondUtf8));
    if (!other)
        return std::nullopt;
    const Entry& e = _entries[size_t(entry)];
    const auto begin = _pairs.begin() + std::ptrdiff_t(e.pairsBegin);
    const auto end = _pairs.begin() + std::ptrdiff_t(e.pairsEnd);
    if (!std::binary_search(begin, end, *other))
        return std::nullopt;
    return _record(e, withoutMark(utf8View(secondUtf8)));
}

QStringList InteractionDatabase::namesContaining(const QString& query) const {
    const QString needle = query.toLower();
    QStringList out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < _names.size(); ++i) {
        const qsizetype to = _lowerEnds[size_t(i)];
        if (QStringView(_lowerNames).sliced(from, to - from).contains(needle))
            out.append(_names.at(i));
        from = to;
    }
    return out;
}

std::vector<DiceScore> InteractionDatabase::_scores(const QString& text) const {
    const BigramProfile profile(text);
    std::vector<DiceScore> scores;
    scores.reserve(_profiles.size());
    for (size_t i = 0; i < _profiles.size(); ++i)
        scores.push_back(_profiles.score(profile, i));
    return scores;
}

namespace {
bool higher(const DiceScore& a, const DiceScore& b) {
    return std::int64_t(a.common) * b.total > std::int64_t(b.common) * a.total;
}
} // namespace

std::optional<QString> InteractionDatabase::bestMatch(const QString& text) const {
    const std::vector<DiceScore> scores = _scores(text);
    int best = -1;
    for (int i = 0; i < int(scores.size()); ++i) {
        if (scores[size_t(i)].exceeds(3, 5) && (best < 0 || higher(scores[size_t(i)], scores[size_t(best)])))
            best = i;
    }
    if (best < 0)
        return std::nullopt;
    return _names.at(best);
}

QStringList InteractionDatabase::mostSimilar(const QString& text, int limit) const {
    const std::vector<DiceScore> scores = _scores(text);
    std::vector<int> order(scores.size());
    std::iota(order.begin(), order.end(), 0);
    const auto byScore = [&](int a, int b) {
        if (higher(scores[size_t(a)], scores[size_t(b)]))
            return true;
        if (higher(scores[size_t(b)], scores[size_t(a)]))
            return false;
        return a < b;
    };
    const auto take = std::min(order.size(), size_t(std::max(limit, 0)));
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(take), order.end(), byScore);
    QStringList out;
    out.reserve(qsizetype(take));
    for (size_t i = 0; i < take; ++i)
        out.append(_names.at(order[i]));
    return out;
}

InteractionDatabasePtr _parseJsonInBackground(const QByteArray& text) {
    return InteractionDatabase::fromText(text);
}

Result<InteractionDatabasePtr> readInteractionDatabase(const QString& path) {
    try {
        QFile file(path);
        auto text = std::make_shared<LargeBuffer>();
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !readRestOfFile(file, *text))
            throw JsonError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return InteractionDatabase::fromText(std::shared_ptr<const LargeBuffer>(std::move(text)));
    } catch (const JsonError& e) {
        return Failure{e.message()};
    } catch (const std::exception& e) {
        return Failure{QString::fromUtf8(e.what())};
    }
}

} // namespace tolvanex
