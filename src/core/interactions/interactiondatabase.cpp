#include "core/interactions/interactiondatabase.h"

#include "core/common/offthreadfree.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace tolvanex {

namespace {

const QString unknownSeverity = QStringLiteral("unknown");
const QString noDescription = QStringLiteral("No description available");

// The object member under key, found by walking the members, or nullptr.
const Json* memberOf(const Json& object, std::string_view key) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == key)
            return &it.value();
    }
    return nullptr;
}

// The few severity texts, each converted once.
class SeverityPool {
public:
    int index(const Json* value, QStringList& texts) {
        if (!value || !value->is_string())
            return -1;
        const std::string& s = value->get_ref<const std::string&>();
        auto [it, added] = _pool.try_emplace(std::string_view(s), int(texts.size()));
        if (added)
            texts.append(QString::fromUtf8(s.data(), qsizetype(s.size())));
        return it->second;
    }

private:
    // The views point into the document, which outlives the pool.
    std::unordered_map<std::string_view, int> _pool;
};

quint64 pairKey(int first, int second) {
    return quint64(quint32(first)) << 32 | quint32(second);
}

} // namespace

std::shared_ptr<const InteractionDatabase> InteractionDatabase::fromJson(const Json& document) {
    if (!document.is_object())
        throw JsonError(QStringLiteral("the interaction data is not a JSON object"));
    auto db = makeSharedFreedOffUiThread<InteractionDatabase>();
    const auto count = qsizetype(document.size());
    db->_names.reserve(count);
    db->_lowerNames.reserve(count);
    db->_position.reserve(count);
    db->_profiles.reserve(size_t(count));

    // A name listed twice keeps its first place and entry.
    std::vector<const Json*> entries;
    entries.reserve(size_t(count));
    std::unordered_map<std::string_view, int> positions;
    positions.reserve(size_t(count));
    for (auto it = document.begin(); it != document.end(); ++it) {
        const std::string& key = it.key();
        if (!positions.try_emplace(std::string_view(key), int(db->_names.size())).second)
            continue;
        const QString name = QString::fromStdString(key);
        db->_position.insert(name, int(db->_names.size()));
        db->_names.append(name);
        db->_lowerNames.append(name.toLower());
        db->_profiles.emplace_back(name);
        entries.push_back(&it.value());
    }

    SeverityPool severities;
    for (int first = 0; first < int(entries.size()); ++first) {
        const Json& entry = *entries[size_t(first)];
        if (!entry.is_object())
            continue;
        const Json* detailed = memberOf(entry, "detailed_interactions");
        if (!detailed || !detailed->is_object())
            continue;
        for (auto pair = detailed->begin(); pair != detailed->end(); ++pair) {
            // Only the first record of a pair counts; a pair without a usable one is no interaction.
            const Json& list = pair.value();
            if (!list.is_array() || list.empty() || !list.front().is_object())
                continue;
            const Json& record = list.front();
            const auto second = positions.find(std::string_view(pair.key()));
            // A second drug named twice in one entry: the first listing counts, as in the document.
            if (second != positions.end()) {
                if (db->_records.contains(pairKey(first, second->second)))
                    continue;
                db->_records.insert(pairKey(first, second->second), int(db->_recordList.size()));
            } else {
                OutsideKey key{first, QString::fromStdString(pair.key())};
                if (db->_outsideRecords.contains(key))
                    continue;
                db->_outsideRecords.insert(std::move(key), int(db->_recordList.size()));
            }
            // Descriptions go into one buffer, as UTF-8: most are never shown.
            Stored stored{severities.index(memberOf(record, "severity"), db->_severities), -1, 0};
            if (const Json* d = memberOf(record, "description"); d && d->is_string()) {
                const std::string& text = d->get_ref<const std::string&>();
                stored.descriptionAt = db->_descriptions.size();
                stored.descriptionLength = qsizetype(text.size());
                db->_descriptions.append(text.data(), qsizetype(text.size()));
            }
            db->_recordList.push_back(stored);
        }
    }
    return db;
}

std::optional<InteractionRecord> InteractionDatabase::find(const QString& first,
                                                           const QString& second) const {
    const auto a = _position.constFind(first);
    if (a == _position.constEnd())
        return std::nullopt;
    int at = -1;
    if (const auto b = _position.constFind(second); b != _position.constEnd())
        at = _records.value(pairKey(*a, *b), -1);
    else
        at = _outsideRecords.value(OutsideKey{*a, second}, -1);
    if (at < 0)
        return std::nullopt;
    const Stored& stored = _recordList[size_t(at)];
    return InteractionRecord{
        stored.severity < 0 ? unknownSeverity : _severities.at(stored.severity),
        stored.descriptionAt < 0
            ? noDescription
            : QString::fromUtf8(_descriptions.constData() + stored.descriptionAt, stored.descriptionLength)};
}

QStringList InteractionDatabase::namesContaining(const QString& query) const {
    const QString needle = query.toLower();
    QStringList out;
    for (qsizetype i = 0; i < _names.size(); ++i) {
        if (_lowerNames.at(i).contains(needle))
            out.append(_names.at(i));
    }
    return out;
}

std::vector<DiceScore> InteractionDatabase::_scores(const QString& text) const {
    const BigramProfile profile(text);
    std::vector<DiceScore> scores;
    scores.reserve(_profiles.size());
    for (const BigramProfile& name : _profiles)
        scores.push_back(diceScore(profile, name));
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
    return InteractionDatabase::fromJson(json::parse(text));
}

Result<InteractionDatabasePtr> readInteractionDatabase(const QString& path) {
    try {
        return _parseJsonInBackground(json::readBytes(path));
    } catch (const JsonError& e) {
        return Failure{e.message()};
    } catch (const std::exception& e) {
        return Failure{QString::fromUtf8(e.what())};
    }
}

} // namespace tolvanex
