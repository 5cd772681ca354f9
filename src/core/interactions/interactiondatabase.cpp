#include "core/interactions/interactiondatabase.h"

#include <QSet>
#include <algorithm>
#include <numeric>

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

// Severities and descriptions repeat a great deal (a pair is often filed under both drugs): one shared
// copy of each text.
class TextPool {
public:
    QString text(const Json* value, const QString& fallback) {
        if (!value || !value->is_string())
            return fallback;
        const std::string& s = value->get_ref<const std::string&>();
        QString q = QString::fromUtf8(s.data(), qsizetype(s.size()));
        auto it = _pool.constFind(q);
        if (it != _pool.constEnd())
            return *it;
        _pool.insert(q);
        return q;
    }

private:
    QSet<QString> _pool;
};

} // namespace

std::shared_ptr<const InteractionDatabase> InteractionDatabase::fromJson(const Json& document) {
    if (!document.is_object())
        throw JsonError(QStringLiteral("the interaction data is not a JSON object"));
    auto db = std::make_shared<InteractionDatabase>();
    const auto count = qsizetype(document.size());
    db->_names.reserve(count);
    db->_lowerNames.reserve(count);
    db->_position.reserve(count);
    db->_profiles.reserve(size_t(count));

    // A name listed twice keeps its first place and entry.
    std::vector<const Json*> entries;
    entries.reserve(size_t(count));
    for (auto it = document.begin(); it != document.end(); ++it) {
        const QString name = QString::fromStdString(it.key());
        if (db->_position.contains(name))
            continue;
        db->_position.insert(name, int(db->_names.size()));
        db->_names.append(name);
        db->_lowerNames.append(name.toLower());
        db->_profiles.emplace_back(name);
        entries.push_back(&it.value());
    }

    TextPool pool;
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
            PairKey key{first, QString::fromStdString(pair.key())};
            // A second drug named twice in one entry: the first listing counts, as in the document.
            if (db->_records.contains(key))
                continue;
            db->_records.insert(std::move(key), {pool.text(memberOf(record, "severity"), unknownSeverity),
                                                 pool.text(memberOf(record, "description"), noDescription)});
        }
    }
    return db;
}

const InteractionRecord* InteractionDatabase::find(const QString& first, const QString& second) const {
    const auto position = _position.constFind(first);
    if (position == _position.constEnd())
        return nullptr;
    const auto it = _records.constFind(PairKey{*position, second});
    return it == _records.constEnd() ? nullptr : &*it;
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

} // namespace tolvanex
