#pragma once

// The interaction database: one JSON object keyed by drug name, each entry holding
// "detailed_interactions", an object from a second drug's name to a list of records of which the first
// counts. The text is read once, on a worker, a run of entries at a time, into an immutable index of our
// own: names in document order, every name (the entries' and their second drugs') in one table, each
// entry's second drugs sorted, and the names' lower-case forms and bigram profiles for searching and
// similarity matching, each kind in one buffer. The index keeps the text: a record (severity and
// description) is read from its entry's listing when it is asked for, so loading copies no description.

#include "core/base/largebuffer.h"
#include "core/base/result.h"
#include "core/json/jsonutil.h"
#include "core/text/interner.h"
#include "core/text/stringsimilarity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanex {

struct InteractionRecord {
    QString severity;    // "unknown" when the record has none
    QString description; // "No description available" when the record has none
};

class InteractionDatabase {
public:
    // An empty database, what a page works with until its load completes or after it failed.
    InteractionDatabase();

    InteractionDatabase(const InteractionDatabase&) = delete;
    InteractionDatabase& operator=(const InteractionDatabase&) = delete;
    ~InteractionDatabase();

    // Throws JsonError when the text is not JSON or the document not an object. Entries and records of
    // another shape than expected are skipped, never an error. A name or a pair listed twice reads as
    // its last listing, in the first one's place. The database shares the text (no copy).
    static std::shared_ptr<const InteractionDatabase> fromText(const QByteArray& text);
    // The same for a text read into a large buffer (a file's, readRestOfFile), which the database keeps
    // as its text.
    static std::shared_ptr<const InteractionDatabase> fromText(std::shared_ptr<const LargeBuffer> text);

    // The database names in document order (the page's search list offers them in this order).
    const QStringList& names() const { return _names; }
    bool isEmpty() const { return _names.isEmpty(); }
    // Safe from several threads at once, like every other reading.
    bool contains(const QString& name) const { return _entryOf(name) >= 0; }

    // The record filed under first's entry for second, if any.
    std::optional<InteractionRecord> find(const QString& first, const QString& second) const;

    // The names whose lower-case form contains the query in lower case, in document order.
    QStringList namesContaining(const QString& query) const;

    // Scores every name against text and gives the best one scoring strictly more than 0.6, if any;
    // among equal scores the name that comes first in the document.
    std::optional<QString> bestMatch(const QString& text) const;
    // The (at most) limit best-scoring names, highest first; equal scores in document order.
    QStringList mostSimilar(const QString& text, int limit) const;

private:
    // Every name of the database, its entries' and their second drugs', as UTF-8 in one buffer with an
    // open-addressed set of ids (textmatch::Interner): the entries are ids 0 .. entries - 1 in document
    // order. A name's hash can be worked out and its place fetched before it is added, so that the
    // several names of an entry wait for memory together.
    class NameTable {
    public:
        // The hash a name is looked up under (a leading byte-order mark dropped).
        static std::uint64_t hashOf(std::string_view name);
        void prefetch(std::uint64_t hash) const { _lookup.prefetch(hash); }
        // The id the table most likely holds a name of this hash under (its slot fetched before), and
        // the two fetches of its text, each a step of its own: an entry's second drugs each wait for
        // the slot, the span and the bytes in turn, but all of them for each at once.
        std::uint32_t likelyId(std::uint64_t hash) const { return _lookup.likelyId(hash); }
        void prefetchSpan(std::uint32_t id) const {
            if (id < _spans.size())
                __builtin_prefetch(_spans.data() + id);
        }
        void prefetchText(std::uint32_t id) const {
            if (id < _spans.size())
                __builtin_prefetch(_bytes.data() + _spans[id].at);
        }
        // Room for this many names without growing.
        void reserve(std::size_t names);
        // The id of name, added when new; hash is hashOf(name).
        std::uint32_t add(std::string_view name, std::uint64_t hash);
        std::uint32_t add(std::string_view name) { return add(name, hashOf(name)); }
        std::optional<std::uint32_t> find(std::string_view name) const;
        std::uint32_t size() const { return std::uint32_t(_spans.size()); }
        void shrink();

    private:
        struct Span {
            std::uint32_t at;
            std::uint32_t length;
        };
        std::string_view _text(std::uint32_t id) const {
            return {_bytes.data() + _spans[id].at, _spans[id].length};
        }
        std::string _bytes;
        std::vector<Span> _spans;
        textmatch::Interner _lookup;
    };

    // One entry: its (last) listing, "name": value, in _source, and its second drugs in _pairs.
    struct Entry {
        qsizetype listingAt;
        qsizetype listingLength;
        std::uint32_t pairsBegin;
        std::uint32_t pairsEnd;
    };
    class Reader;
    struct RecordReader;

    int _entryOf(const QString& name) const;
    std::vector<DiceScore> _scores(const QString& text) const;
    std::optional<InteractionRecord> _record(const Entry& entry, std::string_view second) const;
    static std::shared_ptr<const InteractionDatabase> _read(const QByteArray& text,
                                                            std::shared_ptr<const LargeBuffer> buffer);

    std::shared_ptr<const LargeBuffer> _sourceBuffer; // the memory _source views, when it is a file's
    QByteArray _source;                               // the text read (or the parser's own writing of it)
    QStringList _names;
    QString _lowerNames; // the names lower-cased, back to back
    std::vector<qsizetype> _lowerEnds;
    BigramProfiles _profiles;
    NameTable _table;
    std::vector<std::int32_t> _entryOfName; // by name id: the entry, -1 for a second drug's name only
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _pairs; // per entry its second drugs' name ids, sorted, usable ones only
    std::unique_ptr<RecordReader> _records;
};

using InteractionDatabasePtr = std::shared_ptr<const InteractionDatabase>;

// The background worker's function: reads the database text into its index. Throws JsonError for a
// text that is not JSON or a document that is not an object.
InteractionDatabasePtr _parseJsonInBackground(const QByteArray& text);

// The asset that ships with the program.
inline constexpr const char* interactionAssetPath = ":/assets/drug_interactions.json";

// A page's whole load, for a worker: reads the file or resource straight into a large buffer (one
// fault per 2 MB, no copy) and indexes it; a failure carries a message fit to show after "Failed to load
// data: ".
Result<InteractionDatabasePtr>
readInteractionDatabase(const QString& path = QString::fromLatin1(interactionAssetPath));

} // namespace tolvanex
