#include "core/interactions/ingredientvocabulary.h"

#include "core/interactions/ingredientcleanup.h"
#include "core/json/jsonutil.h"
#include "tolvanex/ingredientwords.h"

#include <QFile>
#include <QSet>
#include <algorithm>

namespace tolvanex {

namespace {

// A rule that derives a name from another by its ending ("fusidic acid" → "fusidate").
struct DerivedNameRule {
    QString from;
    QString to;
    bool anion = false; // an acid's anion: never one that is a salt word
};

struct VocabularyWordData {
    QHash<QString, NeverDrugKind> neverDrugs;
    QSet<QString> metals;
    QHash<QString, QString> spellings;
    QHash<QString, QStringList> synonyms;
    QList<DerivedNameRule> derived;
    QStringList acidEndings;
    QString joinedAcid;
    QSet<QString> vitaminWords;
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
            const bool metal = json::has(group, "metal") && json::member(group, "metal").get<bool>();
            for (const Json& word : json::member(group, "words")) {
                out.neverDrugs.insert(vocabularyText(word), kind);
                if (metal)
                    out.metals.insert(vocabularyText(word));
            }
        }
        for (const Json& rule : json::member(document, "derivedNames")) {
            const QString name = json::text(rule, "rule");
            if (name == QLatin1String("mixedSalt"))
                continue; // read by read() itself
            out.derived.append(
                {json::text(rule, "from"), json::text(rule, "to"), name == QLatin1String("anion")});
        }
        const Json& acids = json::member(document, "languageAcids");
        for (const Json& ending : json::member(acids, "endings"))
            out.acidEndings.append(vocabularyText(ending));
        out.joinedAcid = json::text(acids, "joined");
        for (const Json& word : json::member(json::member(document, "vitaminWords"), "words"))
            out.vitaminWords.insert(vocabularyText(word));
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
    // The accents of Latin letters go ("paracétamol", "ácido"); the marks of other scripts stay.
    QString decomposed = out.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    bool latinBase = false;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing) {
            if (latinBase)
                continue;
        } else {
            latinBase = c.script() == QChar::Script_Latin;
        }
        folded.append(c);
    }
    // German's sharp s is "ss" ("Acetylsalicylsäure" folds to "acetylsalicylsaure").
    folded.replace(QChar(0x00DF), QLatin1String("ss"));
    return folded.normalized(QString::NormalizationForm_KC).toLower();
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
    const VocabularyWordData& data = vocabularyWordData();
    for (QString& w : words) {
        if (const auto it = data.spellings.constFind(w); it != data.spellings.constEnd())
            w = *it;
    }
    // An acid named in another language's way: "acid folique" and "folsaure" are "folic acid".
    const QString acid = QStringLiteral("acid");
    const QString ic = QStringLiteral("ic");
    QStringList out;
    out.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words.at(i);
        if (w == acid && i + 1 < words.size() && !(i > 0 && words.at(i - 1).endsWith(ic))) {
            const QString& next = words.at(i + 1);
            QString stem;
            for (const QString& ending : data.acidEndings) {
                if (next.size() > ending.size() + 2 && next.endsWith(ending) &&
                    !data.neverDrugs.contains(next)) {
                    stem = next.chopped(ending.size());
                    break;
                }
            }
            if (!stem.isEmpty()) {
                out.append(stem + ic);
                out.append(acid);
                ++i;
                continue;
            }
        }
        if (!data.joinedAcid.isEmpty() && w.size() > data.joinedAcid.size() + 2 &&
            w.endsWith(data.joinedAcid)) {
            QString stem = w.chopped(data.joinedAcid.size());
            if (stem.endsWith(QLatin1String("in")) && stem.size() > 4)
                stem.chop(2);
            out.append(stem + ic);
            out.append(acid);
            continue;
        }
        out.append(w);
    }
    return out;
}

const QHash<QString, NeverDrugKind>& neverDrugWords() {
    return vocabularyWordData().neverDrugs;
}

const QHash<QString, QStringList>& ingredientSynonyms() {
    return vocabularyWordData().synonyms;
}

const QSet<QString>& vitaminWords() {
    return vocabularyWordData().vitaminWords;
}

Result<QStringList> readKnownDrugNames(const QByteArray& text) {
    try {
        const Json document = json::parse(std::string_view(text.constData(), size_t(text.size())));
        QStringList names;
        for (const Json& group : json::member(document, "groups")) {
            json::text(group, "source"); // every group names its source
            for (const Json& name : json::member(group, "names"))
                names.append(vocabularyText(name));
        }
        return names;
    } catch (const std::exception& e) {
        return Failure{QStringLiteral("the known drug names could not be read: ") +
                       QString::fromUtf8(e.what())};
    }
}

Result<QStringList> loadKnownDrugNames(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("the known drug names could not be opened: ") + file.errorString()};
    return readKnownDrugNames(file.readAll());
}

IngredientVocabulary::IngredientVocabulary() {
    _keys.push_back({});
    // The order of the tables is the order in which a name is replaced: the first key written wins.
    for (auto it = paracetamolSynonyms().cbegin(); it != paracetamolSynonyms().cend(); ++it)
        _add(it.key(), {it.value()}, true);
    for (auto it = vitaminSynonyms().cbegin(); it != vitaminSynonyms().cend(); ++it)
        _add(it.key(), {it.value()}, true);
    for (auto it = ingredientSynonyms().cbegin(); it != ingredientSynonyms().cend(); ++it)
        _add(it.key(), it.value());
    _keyCount = _keyTexts.size();
}

IngredientVocabulary::IngredientVocabulary(const InteractionDatabase& database, const KnownDrugNames& known,
                                           const NameBigramIndex* databaseIndex)
    : IngredientVocabulary() {
    for (const QString& name : database.names())
        _add(name.toLower(), {name});
    // The data's and the synonyms' derived names first, so that a known name that is one of them
    // ("retinyl") is read as what it is derived from.
    _addDerivedNames();
    // A known name that holds a name of the data is read as that name ("ferrous fumarate" as ferrous),
    // and one made of salt words alone as the salt words it is.
    for (const QString& name : known.names) {
        if (!_readsAsListed(name, database))
            _add(name, {ingredientWords(normalizeIngredientText(name)).join(QLatin1Char(' '))});
    }
    if (!known.dataSetIngredients.isEmpty()) {
        std::optional<NameBigramIndex> own;
        if (!databaseIndex)
            databaseIndex = &own.emplace(database.names());
        _addDataSetNames(known.dataSetIngredients, database, *databaseIndex);
    }
    _addDerivedNames();
    _resolveTargets(database);
    _buildIndexes(database);
}

void IngredientVocabulary::_add(const QString& key, const QStringList& names, bool table) {
    _addWords(ingredientWords(normalizeIngredientText(key)), names, table);
}

int IngredientVocabulary::_addWords(const QStringList& words, const QStringList& names, bool table) {
    if (words.isEmpty())
        return -1;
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
        return -1;
    slot.target = int(_targets.size());
    slot.lone = table && vocabularyIsLoneKey(words);
    _targets.append(names);
    _keyTexts.append(words.join(QLatin1Char(' ')));
    _keyTarget.push_back(slot.target);
    return slot.target;
}

int IngredientVocabulary::_step(int node, const QString& word) const {
    const auto id = _wordIds.constFind(word);
    if (id == _wordIds.constEnd())
        return -1;
    return _next.value(quint64(node) << 32 | quint32(*id), -1);
}

int IngredientVocabulary::_targetOf(const QStringList& words) const {
    int node = 0;
    for (const QString& w : words) {
        node = _step(node, w);
        if (node < 0)
            return -1;
    }
    return _keys[size_t(node)].target;
}

bool IngredientVocabulary::_readsAsListed(const QString& name, const InteractionDatabase& database) const {
    bool own = false;
    for (const IngredientReading::Part& part : read(normalizeIngredientText(name)).parts) {
        if (part.kind == IngredientReading::Kind::Unnamed)
            continue;
        own = true;
        if (part.kind != IngredientReading::Kind::Known)
            continue;
        for (const QString& n : part.names) {
            if (database.contains(n))
                return true;
        }
    }
    // Salt words alone ("calcium", "sodium phosphate") are read by the word list: as a name of their
    // own they would stand beside every drug given as that salt.
    return !own;
}

namespace {

// Are two texts at most one letter apart (one letter added, dropped or changed)?
bool vocabularyWithinOneLetter(const QString& a, const QString& b) {
    const qsizetype la = a.size();
    const qsizetype lb = b.size();
    if (std::abs(la - lb) > 1)
        return false;
    qsizetype i = 0;
    while (i < la && i < lb && a.at(i) == b.at(i))
        ++i;
    qsizetype ja = la;
    qsizetype jb = lb;
    while (ja > i && jb > i && a.at(ja - 1) == b.at(jb - 1)) {
        --ja;
        --jb;
    }
    return ja - i <= 1 && jb - i <= 1;
}

} // namespace

void IngredientVocabulary::_addDataSetNames(const QStringList& texts, const InteractionDatabase& database,
                                            const NameBigramIndex& databaseIndex) {
    // The synonyms' keys so far, for telling a misspelling of one apart.
    QStringList synonymKeys;
    for (qsizetype i = 0; i < _keyTexts.size(); ++i) {
        if (!database.contains(_keyTexts.at(i)))
            synonymKeys.append(_keyTexts.at(i));
    }
    const NameBigramIndex synonyms(synonymKeys);
    const auto misspelling = [&](const QString& name) {
        const QString compact = QString(name).remove(QLatin1Char(' '));
        for (const NameBigramIndex* index : {&databaseIndex, &synonyms}) {
            const std::optional<NameBigramIndex::Best> top = index->best(name);
            if (top &&
                vocabularyWithinOneLetter(compact, QString(index->nameAt(top->at)).remove(QLatin1Char(' '))))
                return true;
        }
        return false;
    };
    QSet<QString> seen;
    for (const QString& text : texts) {
        for (const QString& ingredient : splitIngredients(text)) {
            for (const IngredientReading::Part& part : read(ingredient).parts) {
                if (part.kind != IngredientReading::Kind::Rest || part.text.size() < 4 ||
                    seen.contains(part.text))
                    continue;
                seen.insert(part.text);
                if (!misspelling(part.text))
                    _add(part.text, {part.text});
            }
        }
    }
}

void IngredientVocabulary::_addDerivedNames() {
    const VocabularyWordData& data = vocabularyWordData();
    const qsizetype count = _keyTexts.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString key = _keyTexts.at(i);
        const QStringList names = _targets.at(_keyTarget[size_t(i)]);
        for (const DerivedNameRule& rule : data.derived) {
            if (!key.endsWith(rule.from) || key.size() <= rule.from.size() + 2)
                continue;
            // An ester's form is made of one-word names only ("retinol"), an anion of any acid.
            if (!rule.anion && key.contains(QLatin1Char(' ')))
                continue;
            const QString derived = key.chopped(rule.from.size()) + rule.to;
            if (data.neverDrugs.contains(derived))
                continue;
            _add(derived, names);
        }
    }
}

void IngredientVocabulary::_resolveTargets(const InteractionDatabase& database) {
    const QList<QStringList> given = _targets;
    for (QStringList& names : _targets) {
        QStringList resolved;
        for (const QString& n : std::as_const(names)) {
            if (database.contains(n)) {
                resolved.append(n);
                continue;
            }
            // A name given by another key ("paracetamol" of co-codamol): what that key stands for.
            const int other = _targetOf(ingredientWords(normalizeIngredientText(n)));
            const QStringList via = other >= 0 ? given.at(other) : QStringList();
            bool listed = !via.isEmpty();
            for (const QString& v : via)
                listed = listed && database.contains(v);
            if (listed) {
                resolved += via;
            } else {
                resolved.append(n);
                _unlisted.insert(n);
            }
        }
        names = withoutRepeats(resolved);
    }
}

void IngredientVocabulary::_buildIndexes(const InteractionDatabase& database) {
    QStringList synonymKeys;
    QStringList unlistedKeys;
    for (qsizetype i = 0; i < _keyTexts.size(); ++i) {
        const QStringList& names = _targets.at(_keyTarget[size_t(i)]);
        const QString& key = _keyTexts.at(i);
        if (names.size() == 1 && database.contains(names.front())) {
            // The database's own names are scored by the database's index.
            if (key != names.front()) {
                synonymKeys.append(key);
                _synonymTargets.append(names.front());
            }
        } else if (!names.isEmpty()) {
            unlistedKeys.append(key);
        }
    }
    _synonymIndex = NameBigramIndex(synonymKeys);
    _unlistedIndex = NameBigramIndex(unlistedKeys);
    _keyCount = _keyTexts.size();
    _unlistedKeys = unlistedKeys.size();
}

std::optional<QString> IngredientVocabulary::misspeltName(const QString& word,
                                                          const NameBigramIndex& databaseNames) const {
    const auto higher = [](const DiceScore& a, const DiceScore& b) {
        return std::int64_t(a.common) * b.total > std::int64_t(b.common) * a.total;
    };
    const std::optional<NameBigramIndex::Best> inData = databaseNames.best(word);
    const std::optional<NameBigramIndex::Best> synonym = _synonymIndex.best(word);
    const std::optional<NameBigramIndex::Best> unlisted = _unlistedIndex.best(word);
    std::optional<QString> name;
    DiceScore score;
    if (inData && (!synonym || !higher(synonym->score, inData->score))) {
        name = databaseNames.nameAt(inData->at);
        score = inData->score;
    } else if (synonym) {
        name = _synonymTargets.at(synonym->at);
        score = synonym->score;
    }
    if (!name || !score.exceeds(3, 5))
        return std::nullopt;
    // A drug the data lacks that is as near: the word is more likely that drug than a misspelling.
    if (unlisted && !higher(score, unlisted->score))
        return std::nullopt;
    return name;
}

QList<IngredientVocabulary::Found> IngredientVocabulary::_mixedSalts(const QStringList& words,
                                                                     std::vector<bool>& used) const {
    // A metal with two or more anions after it: the metal's salt with the first of them that is known.
    const VocabularyWordData& data = vocabularyWordData();
    const auto isAnion = [&](qsizetype k) {
        const auto kind = data.neverDrugs.constFind(words.at(k));
        return !used[size_t(k)] && kind != data.neverDrugs.constEnd() && *kind == NeverDrugKind::Salt &&
               !data.metals.contains(words.at(k));
    };
    QList<Found> out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (used[size_t(i)] || !data.metals.contains(words.at(i)))
            continue;
        qsizetype end = i + 1;
        while (end < words.size() && isAnion(end))
            ++end;
        if (end - i < 3)
            continue;
        for (qsizetype k = i + 1; k < end; ++k) {
            const int target = _targetOf({words.at(i), words.at(k)});
            if (target < 0)
                continue;
            out.append({i, end, target});
            for (qsizetype m = i; m < end; ++m)
                used[size_t(m)] = true;
            break;
        }
        i = end - 1;
    }
    return out;
}

IngredientReading IngredientVocabulary::read(const QString& piece) const {
    const QStringList words = ingredientWords(piece);
    const QHash<QString, NeverDrugKind>& never = neverDrugWords();

    // Longest keys first, left to right. A lone letter key counts only after a vitamin word.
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
    found += _mixedSalts(words, used);
    const QSet<QString>& vitamin = vitaminWords();
    for (const Found& f : lone) {
        bool after = false;
        for (qsizetype k = 0; k < f.from && !after; ++k)
            after = vitamin.contains(words.at(k));
        if (!after || used[size_t(f.from)])
            continue;
        found.append(f);
        for (qsizetype k = f.from; k < f.to; ++k)
            used[size_t(k)] = true;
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
            // A letter alone names nothing ("sennosides a & b", "i.e.").
            own = own || w.size() > 1;
        }
        if (own) {
            QStringList text;
            for (qsizetype k : rest)
                text.append(words.at(k));
            placed.append({rest.front(), {IngredientReading::Kind::Rest, {}, text.join(QLatin1Char(' '))}});
        } else if (!known && !unnamed.isEmpty()) {
            QStringList text;
            for (qsizetype k : unnamed)
                text.append(words.at(k));
            placed.append(
                {unnamed.front(), {IngredientReading::Kind::Unnamed, {}, text.join(QLatin1Char(' '))}});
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
