#pragma once

// The interaction database: one JSON object keyed by drug name, each entry holding
// "detailed_interactions", an object from a second drug's name to a list of records of which the first
// counts. The parsed document is turned once, on a worker, into an immutable index of our own: names in
// document order, a hash from name to position, a hash from (name, second name) to the record, and each
// name's bigram profile for similarity matching.

#include "core/common/result.h"
#include "core/json/jsonutil.h"
#include "core/text/stringsimilarity.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace tolvanex {

struct InteractionRecord {
    QString severity;    // "unknown" when the record has none
    QString description; // "No description available" when the record has none
};

class InteractionDatabase {
public:
    // An empty database, what a page works with until its load completes or after it failed.
    InteractionDatabase() = default;

    // Throws JsonError when the document is not an object. Entries and records of another shape than
    // expected are skipped, never an error.
    static std::shared_ptr<const InteractionDatabase> fromJson(const Json& document);

    // The database names in document order (the page's search list offers them in this order).
    const QStringList& names() const { return _names; }
    bool isEmpty() const { return _names.isEmpty(); }
    bool contains(const QString& name) const { return _position.contains(name); }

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
    // A pair whose second drug has no entry of its own is keyed by that drug's name.
    struct OutsideKey {
        int first;
        QString second;
        bool operator==(const OutsideKey& other) const = default;
    };
    friend size_t qHash(const OutsideKey& key, size_t seed) {
        return qHashMulti(seed, key.first, key.second);
    }

    std::vector<DiceScore> _scores(const QString& text) const;

    QStringList _names;
    QStringList _lowerNames;
    QHash<QString, int> _position;
    struct Stored {
        int severity;            // in _severities; -1: none
        qsizetype descriptionAt; // in _descriptions; -1: none
        qsizetype descriptionLength;
    };
    std::vector<Stored> _recordList;
    QStringList _severities;
    QByteArray _descriptions;
    QHash<quint64, int> _records; // (first position, second position) → record
    QHash<OutsideKey, int> _outsideRecords;
    std::vector<BigramProfile> _profiles;
};

using InteractionDatabasePtr = std::shared_ptr<const InteractionDatabase>;

// The background worker's function: decodes the database text and indexes it. Throws JsonError for a
// text that is not JSON or a document that is not an object.
InteractionDatabasePtr _parseJsonInBackground(const QByteArray& text);

// The asset that ships with the program.
inline constexpr const char* interactionAssetPath = ":/assets/drug_interactions.json";

// A page's whole load, for a worker: reads the file or resource and indexes it; a failure carries a
// message fit to show after "Failed to load data: ".
Result<InteractionDatabasePtr>
readInteractionDatabase(const QString& path = QString::fromLatin1(interactionAssetPath));

} // namespace tolvanex
