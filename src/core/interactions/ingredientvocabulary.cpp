#include "core/interactions/ingredientvocabulary.h"

#include "core/interactions/ingredientcleanup.h"
#include "core/json/jsonutil.h"
#include "tolvanex/ingredientwords.h"

#include <QSet>

namespace tolvanex {

namespace {

struct VocabularyWordData {
    QHash<QString, NeverDrugKind> neverDrugs;
    QHash<QString, QString> spellings;
    QHash<QString, QStringList> synonyms;
};

NeverDrugKind vocabularyKindOf(const QString& kind) {
    static const QHash<QString, NeverDrugKind> kinds{
        {QStringLiteral("salt"), NeverDrugKind::Salt},
        {QStringLiteral("hydrate"), NeverDrugKind::Hydrate},
        {QStringLiteral("form"), NeverDrugKind::Form},
        {QStringLiteral("unit"), NeverDrugKind::Unit},
        {QStringLiteral("joiner"), NeverDrugKind::Joiner},
        {QStringLiteral("link"), NeverDrugKind::Link},
        {QStringLiteral("class"), NeverDrugKind::Group},
    };
    const auto it = kinds.constFind(kind);
    if (it == kinds.constEnd())
        throw JsonError(QStringLiteral("unknown kind of never-drug word: ") + kind);
    return *it;
}

QString vocabularyText(const Json& value) {
    return QString::fromStdString(value.get<std::string>());
}

const VocabularyWordData& vocabularyWordData() {
    static const VocabularyWordData data = [] {
        VocabularyWordData out;
        const Json document = json::parse(std::string_view(ingredientwords::json));
        for (const Json& group : json::member(document, "neverDrugs")) {
            const NeverDrugKind kind = vocabularyKindOf(json::text(group, "kind"));
            for (const Json& word : json::member(group, "words"))
                out.neverDrugs.insert(vocabularyText(word), kind);
        }
        for (const Json& group : json::member(document, "spellings")) {
            const Json& words = json::member(group, "words");
            for (auto it = words.begin(); it != words.end(); ++it)
                out.spellings.insert(QString::fromStdString(it.key()), vocabularyText(it.value()));
        }
        // Keys are read as words, so that "co-amoxiclav" and "co amoxiclav" are one key.
        for (const Json& group : json::member(document, "synonyms")) {
            const Json& names = json::member(group, "names");
            for (auto it = names.begin(); it != names.end(); ++it) {
                QStringList means;
                if (it.value().is_array()) {
                    for (const Json& name : it.value())
                        means.append(vocabularyText(name));
                } else {
                    means.append(vocabularyText(it.value()));
                }
                const QString key = QString::fromStdString(it.key());
                QStringList words;
                // Spellings are not applied yet: the table is being read.
                for (const QString& w : key.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    words.append(w);
                out.synonyms.insert(words.join(QLatin1Char(' ')), means);
            }
        }
        return out;
    }();
    return data;
}

bool vocabularyIsNumber(const QString& word) {
    for (QChar c : word) {
        if (!c.isDigit())
            return false;
    }
    return !word.isEmpty();
}

bool vocabularyIsDash(QChar c) {
    return c.category() == QChar::Punctuation_Dash || c == QChar(0x2212) || c == QChar(0x2043);
}

// A key of one or two letters alone: a vitamin's letter ("a", "d", "bl") that needs a piece of its own.
bool vocabularyIsLoneKey(const QStringList& words) {
    if (words.size() != 1 || words.front().size() > 2)
        return false;
    for (QChar c : words.front()) {
        if (!c.isLetter())
            return false;
    }
    return true;
}

} // namespace

QString normalizeIngredientText(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c.isSpace())
            c = QLatin1Char(' ');
        else if (vocabularyIsDash(c))
            c = QLatin1Char('-');
    }
    // A soft hyphen is no character of the name.
    out.remove(QChar(0x00AD));
    return out.normalized(QString::NormalizationForm_KC).toLower();
}

QStringList ingredientWords(const QString& normalized) {
    QStringList words;
    QString word;
    qsizetype letters = 0;     // letters since the word's last digit
    bool hyphenBefore = false; // the word follows the one before after a lone hyphen
    QString between;           // what stands between the last word and this one
    const auto finish = [&] {
        if (word.isEmpty())
            return;
        // "b-12": the number belongs to the lone letter before it.
        if (hyphenBefore && vocabularyIsNumber(word) && word.size() <= 2 && !words.isEmpty() &&
            words.back().size() == 1 && words.back().front().isLetter())
            words.back() += word;
        else
            words.append(word);
        word.clear();
        letters = 0;
        hyphenBefore = false;
    };
    for (const QChar c : normalized) {
        const bool letter = c.isLetter() || c.isMark();
        const bool digit = c.isDigit();
        if (!letter && !digit) {
            finish();
            between.append(c);
            continue;
        }
        // "500mg", "paracetamol500": the number and the letters are two words.
        if (!word.isEmpty() &&
            ((word.back().isDigit() && letter) || (!word.back().isDigit() && digit && letters >= 3)))
            finish();
        if (word.isEmpty()) {
            hyphenBefore = between == QLatin1String("-");
            between.clear();
        }
        word.append(c);
        letters = letter ? letters + 1 : 0;
    }
    finish();
    const QHash<QString, QString>& spellings = vocabularyWordData().spellings;
    for (QString& w : words) {
        if (const auto it = spellings.constFind(w); it != spellings.constEnd())
            w = *it;
    }
    return words;
}

const QHash<QString, NeverDrugKind>& neverDrugWords() {
    return vocabularyWordData().neverDrugs;
}

const QHash<QString, QStringList>& ingredientSynonyms() {
    return vocabularyWordData().synonyms;
}

IngredientVocabulary::IngredientVocabulary() {
    _keys.push_back({});
    // The order of the tables is the order in which a name is replaced: the first key written wins.
    for (auto it = paracetamolSynonyms().cbegin(); it != paracetamolSynonyms().cend(); ++it)
        _add(it.key(), {it.value()});
    for (auto it = vitaminSynonyms().cbegin(); it != vitaminSynonyms().cend(); ++it)
        _add(it.key(), {it.value()});
    for (auto it = ingredientSynonyms().cbegin(); it != ingredientSynonyms().cend(); ++it)
        _add(it.key(), it.value());
}

IngredientVocabulary::IngredientVocabulary(const InteractionDatabase& database)
    : IngredientVocabulary() {
    for (const QString& name : database.names())
        _add(name.toLower(), {name});
}

void IngredientVocabulary::_add(const QString& key, const QStringList& names) {
    const QStringList words = ingredientWords(normalizeIngredientText(key));
    if (words.isEmpty())
        return;
    int node = 0;
    for (const QString& w : words) {
        const auto id = _wordIds.constFind(w);
        const int wordId = id == _wordIds.constEnd() ? int(_wordIds.size()) : *id;
        if (id == _wordIds.constEnd())
            _wordIds.insert(w, wordId);
        const quint64 edge = quint64(node) << 32 | quint32(wordId);
        const auto next = _next.constFind(edge);
        if (next != _next.constEnd()) {
            node = *next;
            continue;
        }
        const int created = int(_keys.size());
        _keys.push_back({});
        _next.insert(edge, created);
        node = created;
    }
    Key& slot = _keys[size_t(node)];
    if (slot.target >= 0)
        return;
    slot.target = int(_targets.size());
    slot.lone = vocabularyIsLoneKey(words);
    _targets.append(names);
}

int IngredientVocabulary::_step(int node, const QString& word) const {
    const auto id = _wordIds.constFind(word);
    if (id == _wordIds.constEnd())
        return -1;
    return _next.value(quint64(node) << 32 | quint32(*id), -1);
}

IngredientReading IngredientVocabulary::read(const QString& piece) const {
    const QStringList words = ingredientWords(piece);
    const QHash<QString, NeverDrugKind>& never = neverDrugWords();

    // Longest keys first, left to right. A lone letter key waits for its segment's verdict.
    struct Found {
        qsizetype from;
        qsizetype to;
        int target;
    };
    QList<Found> found;
    QList<Found> lone;
    std::vector<bool> used(size_t(words.size()), false);
    for (qsizetype i = 0; i < words.size();) {
        int node = 0;
        qsizetype end = -1;
        int target = -1;
        bool isLone = false;
        for (qsizetype j = i; j < words.size(); ++j) {
            node = _step(node, words.at(j));
            if (node < 0)
                break;
            if (_keys[size_t(node)].target >= 0) {
                end = j + 1;
                target = _keys[size_t(node)].target;
                isLone = _keys[size_t(node)].lone;
            }
        }
        if (end < 0) {
            ++i;
            continue;
        }
        if (isLone) {
            lone.append({i, end, target});
        } else {
            found.append({i, end, target});
            for (qsizetype k = i; k < end; ++k)
                used[size_t(k)] = true;
        }
        i = end;
    }

    IngredientReading out;
    struct Placed {
        qsizetype at;
        IngredientReading::Part part;
    };
    QList<Placed> placed;
    const auto joined = [&](qsizetype from, qsizetype to) {
        return QStringList(words.begin() + from, words.begin() + to).join(QLatin1Char(' '));
    };

    const auto isJoiner = [&](qsizetype k) {
        const auto kind = never.constFind(words.at(k));
        return !used[size_t(k)] && kind != never.constEnd() && *kind == NeverDrugKind::Joiner;
    };
    // Segments: the words between two joiners ("amoxicillin and potassium clavulanate").
    qsizetype begin = 0;
    while (begin <= words.size()) {
        qsizetype end = begin;
        while (end < words.size() && !isJoiner(end))
            ++end;
        bool known = false;
        for (const Found& f : found)
            known = known || (f.from >= begin && f.to <= end);
        QList<qsizetype> rest;
        QList<qsizetype> unnamed;
        bool own = false;
        for (qsizetype k = begin; k < end; ++k) {
            if (used[size_t(k)])
                continue;
            const QString& w = words.at(k);
            const auto kind = never.constFind(w);
            if (kind != never.constEnd()) {
                if (*kind == NeverDrugKind::Salt || *kind == NeverDrugKind::Group)
                    unnamed.append(k);
                continue;
            }
            if (vocabularyIsNumber(w))
                continue;
            rest.append(k);
            bool loneKey = false;
            for (const Found& f : lone)
                loneKey = loneKey || f.from == k;
            own = own || (w.size() > 1 && !loneKey);
        }
        if (own) {
            QStringList text;
            for (qsizetype k : rest)
                text.append(words.at(k));
            placed.append({rest.front(), {IngredientReading::Kind::Rest, {}, text.join(QLatin1Char(' '))}});
        } else {
            // Without a word of its own beside it, a lone letter key is what it names.
            for (const Found& f : lone) {
                if (f.from >= begin && f.to <= end) {
                    found.append(f);
                    known = true;
                }
            }
            if (!known && !unnamed.isEmpty()) {
                QStringList text;
                for (qsizetype k : unnamed)
                    text.append(words.at(k));
                placed.append(
                    {unnamed.front(), {IngredientReading::Kind::Unnamed, {}, text.join(QLatin1Char(' '))}});
            }
        }
        begin = end + 1;
    }
    for (const Found& f : found)
        placed.append(
            {f.from, {IngredientReading::Kind::Known, _targets.at(f.target), joined(f.from, f.to)}});
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.at < b.at; });
    for (Placed& p : placed)
        out.parts.append(std::move(p.part));
    return out;
}

} // namespace tolvanex
