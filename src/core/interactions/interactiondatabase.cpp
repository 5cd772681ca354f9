#include "core/interactions/interactiondatabase.h"

#include "core/common/offthreadfree.h"
#include "core/json/jsondom.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace tolvanex {

namespace {

const QString unknownSeverity = QStringLiteral("unknown");
const QString noDescription = QStringLiteral("No description available");

size_t nameHash(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

// A name as the pages see it: QString::fromUtf8 drops a leading byte-order mark, so the table does too.
std::string_view withoutMark(std::string_view name) {
    constexpr std::string_view mark = "\xef\xbb\xbf";
    return name.substr(0, mark.size()) == mark ? name.substr(mark.size()) : name;
}

// The few severity texts, each converted once.
class SeverityPool {
public:
    int index(std::string_view text, QStringList& texts) {
        auto [it, added] = _pool.try_emplace(text, int(texts.size()));
        if (added)
            texts.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
        return it->second;
    }

private:
    // The views point into the document, which outlives the pool.
    std::unordered_map<std::string_view, int> _pool;
};

} // namespace

std::uint32_t InteractionDatabase::NameTable::add(std::string_view name) {
    name = withoutMark(name);
    if (_spans.size() * 2 >= _slots.size())
        _grow();
    const size_t hash = nameHash(name);
    const size_t mask = _slots.size() - 1;
    size_t s = hash & mask;
    for (; _slots[s] != 0; s = (s + 1) & mask) {
        const Span& span = _spans[_slots[s] - 1];
        if (span.hash == hash && _text(span) == name)
            return _slots[s] - 1;
    }
    if (_bytes.size() + name.size() > std::numeric_limits<std::uint32_t>::max())
        throw JsonError(QStringLiteral("the interaction data holds too many names"));
    _spans.push_back({std::uint32_t(_bytes.size()), std::uint32_t(name.size()), hash});
    _bytes.append(name);
    _slots[s] = std::uint32_t(_spans.size());
    return std::uint32_t(_spans.size() - 1);
}

std::optional<std::uint32_t> InteractionDatabase::NameTable::find(std::string_view name) const {
    name = withoutMark(name);
    if (_slots.empty())
        return std::nullopt;
    const size_t hash = nameHash(name);
    const size_t mask = _slots.size() - 1;
    for (size_t s = hash & mask; _slots[s] != 0; s = (s + 1) & mask) {
        const Span& span = _spans[_slots[s] - 1];
        if (span.hash == hash && _text(span) == name)
            return _slots[s] - 1;
    }
    return std::nullopt;
}

void InteractionDatabase::NameTable::_grow() {
    std::vector<std::uint32_t> slots(std::max<size_t>(64, _slots.size() * 2), 0);
    const size_t mask = slots.size() - 1;
    for (std::uint32_t id = 0; id < _spans.size(); ++id) {
        size_t s = _spans[id].hash & mask;
        while (slots[s] != 0)
            s = (s + 1) & mask;
        slots[s] = id + 1;
    }
    _slots.swap(slots);
}

void InteractionDatabase::NameTable::shrink() {
    _bytes.shrink_to_fit();
    _spans.shrink_to_fit();
}

std::shared_ptr<const InteractionDatabase> InteractionDatabase::fromText(std::string_view text) {
    const json::Dom dom(text);
    if (!json::isObject(dom.root()))
        throw JsonError(QStringLiteral("the interaction data is not a JSON object"));
    const json::DomObject document = json::objectOf(dom.root());
    auto db = makeSharedFreedOffUiThread<InteractionDatabase>();

    // The entries first, by name alone: a name listed twice keeps its first place and reads as its last
    // listing. Their ids are their places.
    std::vector<json::DomElement> entries;
    entries.reserve(document.size());
    for (const simdjson::dom::key_value_pair member : document) {
        const std::uint32_t id = db->_table.add(member.key);
        if (id < entries.size()) {
            entries[id] = member.value;
            continue;
        }
        entries.push_back(member.value);
        const QString name = QString::fromUtf8(member.key.data(), qsizetype(member.key.size()));
        db->_lowerNames.append(name.toLower());
        db->_profiles.emplace_back(name);
        db->_names.append(name);
    }

    // Then each entry's pairs, in one pass over the document. A second drug listed twice in one entry
    // reads as its last listing; a listing without a usable record is no interaction.
    SeverityPool severities;
    constexpr std::int32_t unusable = -2;
    db->_pairStarts.reserve(entries.size() + 1);
    for (const json::DomElement entry : entries) {
        const auto begin = db->_pairs.size();
        db->_pairStarts.push_back(std::uint32_t(begin));
        if (!json::isObject(entry))
            continue;
        const std::optional<json::DomElement> detailed = json::lastMember(json::objectOf(entry), "detailed_interactions");
        if (!detailed || !json::isObject(*detailed))
            continue;
        for (const simdjson::dom::key_value_pair pair : json::objectOf(*detailed)) {
            Pair stored{db->_table.add(pair.key), unusable, -1, 0};
            // Only the first record of a pair counts.
            if (json::isArray(pair.value)) {
                const json::DomArray list = json::arrayOf(pair.value);
                const auto first = list.begin();
                if (first != list.end() && json::isObject(*first)) {
                    stored.severity = -1;
                    std::optional<std::string_view> description;
                    for (const simdjson::dom::key_value_pair field : json::objectOf(*first)) {
                        if (field.key == "severity")
                            stored.severity = json::isString(field.value)
                                                  ? severities.index(json::stringOf(field.value), db->_severities)
                                                  : -1;
                        else if (field.key == "description")
                            description = json::isString(field.value)
                                              ? std::optional(json::stringOf(field.value))
                                              : std::nullopt;
                    }
                    // Descriptions go into one buffer, as UTF-8: most are never shown.
                    if (description) {
                        stored.descriptionAt = db->_descriptions.size();
                        stored.descriptionLength = qsizetype(description->size());
                        db->_descriptions.append(description->data(), qsizetype(description->size()));
                    }
                }
            }
            db->_pairs.push_back(stored);
        }
        // Sorted by second name, the last listing of a name kept, unusable ones dropped.
        const auto from = db->_pairs.begin() + std::ptrdiff_t(begin);
        std::stable_sort(from, db->_pairs.end(), [](const Pair& a, const Pair& b) { return a.second < b.second; });
        auto out = from;
        for (auto it = from; it != db->_pairs.end(); ++it) {
            const auto next = std::next(it);
            if (next != db->_pairs.end() && next->second == it->second)
                continue;
            if (it->severity != unusable)
                *out++ = *it;
        }
        db->_pairs.erase(out, db->_pairs.end());
    }
    db->_pairStarts.push_back(std::uint32_t(db->_pairs.size()));
    db->_pairs.shrink_to_fit();
    db->_descriptions.squeeze();
    db->_table.shrink();
    return db;
}

namespace {
std::string_view utf8View(const QByteArray& bytes) {
    return {bytes.constData(), size_t(bytes.size())};
}
} // namespace

int InteractionDatabase::_entryOf(const QString& name) const {
    const std::optional<std::uint32_t> id = _table.find(utf8View(name.toUtf8()));
    return id && *id < std::uint32_t(_names.size()) ? int(*id) : -1;
}

std::optional<InteractionRecord> InteractionDatabase::find(const QString& first,
                                                           const QString& second) const {
    const int entry = _entryOf(first);
    if (entry < 0)
        return std::nullopt;
    const std::optional<std::uint32_t> other = _table.find(utf8View(second.toUtf8()));
    if (!other)
        return std::nullopt;
    const auto begin = _pairs.begin() + std::ptrdiff_t(_pairStarts[size_t(entry)]);
    const auto end = _pairs.begin() + std::ptrdiff_t(_pairStarts[size_t(entry) + 1]);
    const auto at = std::lower_bound(begin, end, *other, [](const Pair& p, std::uint32_t id) { return p.second < id; });
    if (at == end || at->second != *other)
        return std::nullopt;
    return InteractionRecord{
        at->severity < 0 ? unknownSeverity : _severities.at(at->severity),
        at->descriptionAt < 0 ? noDescription
                              : QString::fromUtf8(_descriptions.constData() + at->descriptionAt, at->descriptionLength)};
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
    return InteractionDatabase::fromText(std::string_view(text.constData(), size_t(text.size())));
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
