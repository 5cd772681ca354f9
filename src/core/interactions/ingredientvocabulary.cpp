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

using VocabularyEnding = std::pair<QString, QString>;

struct VocabularyWordData {
    QHash<QString, NeverDrugKind> neverDrugs;
    QSet<QString> metals;
    QHash<QString, QString> spellings;
    QSet<QString> plainSpellings; // spellings of a salt word: no reading of their own
    QHash<QString, QStringList> synonyms;
    QHash<QString, ReadingKind> synonymKinds;
    QSet<QString> unitAbbreviations;
    QStringList excipients;
    QSet<QString> esterAlcohols;
    QList<VocabularyEnding> saltEndings;
    QList<VocabularyEnding> nameEndings;
    QSet<QString> cations;
    QHash<QString, QString> charges; // "iron ii" → "ferrous"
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

ReadingKind vocabularyReadingOf(const QString& reading) {
    static const QHash<QString, ReadingKind> kinds{
        {QStringLiteral("other name"), ReadingKind::OtherName},
        {QStringLiteral("abbreviation"), ReadingKind::Abbreviation},
        {QStringLiteral("co- name"), ReadingKind::CoName},
    };
    const auto it = kinds.constFind(reading);
    if (it == kinds.constEnd())
        throw JsonError(QStringLiteral("unknown reading of a synonym group: ") + reading);
    return *it;
}

QList<VocabularyEnding> vocabularyEndings(const Json& list) {
    QList<VocabularyEnding> out;
    for (const Json& pair : list)
        out.append({vocabularyText(pair.at(0)), vocabularyText(pair.at(1))});
    return out;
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
        bool britishSpellings = true; // the first group: British and older spellings
        for (const Json& group : json::member(document, "spellings")) {
            const Json& words = json::member(group, "words");
            for (auto it = words.begin(); it != words.end(); ++it) {
                const QString from = QString::fromStdString(it.key());
                const QString to = vocabularyText(it.value());
                out.spellings.insert(from, to);
                if (britishSpellings && out.neverDrugs.contains(to))
                    out.plainSpellings.insert(from);
            }
            britishSpellings = false;
        }
        for (const Json& word : json::member(json::member(document, "unitAbbreviations"), "words"))
            out.unitAbbreviations.insert(vocabularyText(word));
        for (const Json& name : json::member(json::member(document, "excipients"), "names"))
            out.excipients.append(vocabularyText(name));
        for (const Json& word : json::member(json::member(document, "esterAlcohols"), "words"))
            out.esterAlcohols.insert(vocabularyText(word));
        const Json& endings = json::member(document, "labelEndings");
        out.saltEndings = vocabularyEndings(json::member(endings, "salts"));
        out.nameEndings = vocabularyEndings(json::member(endings, "names"));
        const Json& order = json::member(document, "saltOrder");
        for (const Json& word : json::member(order, "cations"))
            out.cations.insert(vocabularyText(word));
        const Json& charges = json::member(order, "charges");
        for (auto it = charges.begin(); it != charges.end(); ++it)
            out.charges.insert(QString::fromStdString(it.key()), vocabularyText(it.value()));
        // Keys are read as words, so that "co-amoxiclav" and "co amoxiclav" are one key.
        for (const Json& group : json::member(document, "synonyms")) {
            const ReadingKind reading = json::has(group, "reading")
                                            ? vocabularyReadingOf(json::text(group, "reading"))
                                            : ReadingKind::OtherName;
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
                const QString joined = words.join(QLatin1Char(' '));
                out.synonyms.insert(joined, means);
                out.synonymKinds.insert(joined, reading);
            }
        }
        return out;
    }();
    return data;
}

// A word as its sounds are spelt across languages: "ph" is "f", "th" "t", "ch" "c", "y" "i", "k" "c", a
// doubled letter one, and a final "a", "e" or "o" goes ("theophylline" and "teofilina" are "teofilin").
QString vocabularySoundFold(const QString& word) {
    QString out;
    out.reserve(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        QChar c = word.at(i);
        const QChar next = i + 1 < word.size() ? word.at(i + 1) : QChar();
        if (next == u'h' && (c == u'p' || c == u't' || c == u'c')) {
            c = c == u'p' ? QChar(u'f') : c;
            ++i;
        } else if (c == u'y') {
            c = u'i';
        } else if (c == u'k') {
            c = u'c';
        }
        if (!out.isEmpty() && out.back() == c)
            continue;
        out.append(c);
    }
    if (out.size() > 1 && (out.back() == u'a' || out.back() == u'e' || out.back() == u'o'))
        out.chop(1);
    return out;
}

bool vocabularyIsCode(const QString& word) {
    if (word.size() < 3 || !word.front().isLetter())
        return false;
    for (qsizetype i = 1; i < word.size(); ++i) {
        if (!word.at(i).isDigit())
            return false;
    }
    return true;
}

bool vocabularyIsSalt(const QString& word) {
    const QHash<QString, NeverDrugKind>& never = vocabularyWordData().neverDrugs;
    const auto kind = never.constFind(word);
    return kind != never.constEnd() && *kind == NeverDrugKind::Salt;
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

IngredientWords readIngredientWords(const QString& normalized) {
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
    struct Token {
        QString word;
        qsizetype from;
        qsizetype to;
        bool changed;
    };
    // Spellings, and a salt word with another language's ending ("sulfato", "chloridum", "acetas").
    QList<Token> tokens;
    tokens.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words.at(i);
        Token t{w, i, i + 1, false};
        if (const auto it = data.spellings.constFind(w); it != data.spellings.constEnd()) {
            t.word = *it;
            t.changed = !data.plainSpellings.contains(w);
        } else if (!data.neverDrugs.contains(w)) {
            for (const auto& [ending, to] : data.saltEndings) {
                if (w.size() <= ending.size() + 1 || !w.endsWith(ending))
                    continue;
                const QString form = w.chopped(ending.size()) + to;
                if (vocabularyIsSalt(form) && !data.metals.contains(form)) {
                    t.word = form;
                    t.changed = true;
                    break;
                }
            }
        }
        tokens.append(t);
    }
    // Iron's charge ("eisen ii" is ferrous), and a salt named before its metal ("chlorure de potassium").
    static const QSet<QString> saltLinks{QStringLiteral("de"), QStringLiteral("di"), QStringLiteral("d"),
                                         QStringLiteral("du")};
    QList<Token> ordered;
    ordered.reserve(tokens.size());
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens.at(i);
        if (i + 1 < tokens.size()) {
            const Token& next = tokens.at(i + 1);
            const auto charge = data.charges.constFind(t.word + QLatin1Char(' ') + next.word);
            if (charge != data.charges.constEnd()) {
                ordered.append({*charge, t.from, next.to, true});
                ++i;
                continue;
            }
        }
        // Only where no metal or drug stands before it: "calcium carbonate magnesium hydroxide" keeps its
        // order.
        const bool first = ordered.isEmpty() || (data.neverDrugs.contains(ordered.back().word) &&
                                                 !data.cations.contains(ordered.back().word));
        if (first && vocabularyIsSalt(t.word) && !data.metals.contains(t.word)) {
            qsizetype j = i + 1;
            if (j < tokens.size() && saltLinks.contains(tokens.at(j).word))
                ++j;
            if (j < tokens.size() && data.cations.contains(tokens.at(j).word)) {
                // The metal may carry its charge after it ("sulfate de fer ii").
                Token cation = tokens.at(j);
                if (j + 1 < tokens.size()) {
                    const auto charge =
                        data.charges.constFind(cation.word + QLatin1Char(' ') + tokens.at(j + 1).word);
                    if (charge != data.charges.constEnd()) {
                        cation = {*charge, cation.from, tokens.at(j + 1).to, true};
                        ++j;
                    }
                }
                ordered.append({cation.word, cation.from, cation.to, true});
                ordered.append({t.word, t.from, t.to, true});
                i = j;
                continue;
            }
        }
        ordered.append(t);
    }
    // An acid named in another language's way: "acid folique" and "folsaure" are "folic acid".
    const QString acid = QStringLiteral("acid");
    const QString ic = QStringLiteral("ic");
    IngredientWords out;
    out.raw = words;
    const auto put = [&](const QString& w, qsizetype from, qsizetype to, bool changed) {
        out.words.append(w);
        out.from.append(from);
        out.to.append(to);
        out.changed.append(changed);
    };
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const Token& t = ordered.at(i);
        const QString& w = t.word;
        if (w == acid && i + 1 < ordered.size() && !(i > 0 && ordered.at(i - 1).word.endsWith(ic))) {
            const Token& next = ordered.at(i + 1);
            QString stem;
            for (const QString& ending : data.acidEndings) {
                if (next.word.size() > ending.size() + 2 && next.word.endsWith(ending) &&
                    !data.neverDrugs.contains(next.word)) {
                    stem = next.word.chopped(ending.size());
                    break;
                }
            }
            if (!stem.isEmpty()) {
                const qsizetype from = std::min(t.from, next.from);
                const qsizetype to = std::max(t.to, next.to);
                put(stem + ic, from, to, true);
                put(acid, from, to, true);
                ++i;
                continue;
            }
        }
        if (!data.joinedAcid.isEmpty() && w.size() > data.joinedAcid.size() + 2 &&
            w.endsWith(data.joinedAcid)) {
            QString stem = w.chopped(data.joinedAcid.size());
            if (stem.endsWith(QLatin1String("in")) && stem.size() > 4)
                stem.chop(2);
            put(stem + ic, t.from, t.to, true);
            put(acid, t.from, t.to, true);
            continue;
        }
        put(w, t.from, t.to, t.changed);
    }
    return out;
}

QStringList ingredientWords(const QString& normalized) {
    return readIngredientWords(normalized).words;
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

const QSet<QString>& unitAbbreviations() {
    return vocabularyWordData().unitAbbreviations;
}

QString readingKindText(ReadingKind kind) {
    switch (kind) {
    case ReadingKind::AsWritten:
        return {};
    case ReadingKind::OtherName:
        return QStringLiteral("other name");
    case ReadingKind::Abbreviation:
        return QStringLiteral("abbreviation");
    case ReadingKind::CoName:
        return QStringLiteral("co- name");
    case ReadingKind::SaltOrEster:
        return QStringLiteral("salt or ester");
    case ReadingKind::LabelWord:
        return QStringLiteral("label word");
    case ReadingKind::Similarity:
        return QStringLiteral("similarity");
    }
    return {};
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
    const VocabularyWordData& data = vocabularyWordData();
    for (auto it = ingredientSynonyms().cbegin(); it != ingredientSynonyms().cend(); ++it)
        _add(it.key(), it.value(), false, data.synonymKinds.value(it.key(), ReadingKind::OtherName));
    _keyCount = _keyTexts.size();
}

IngredientVocabulary::IngredientVocabulary(const InteractionDatabase& database, const KnownDrugNames& known,
                                           const NameBigramIndex* databaseIndex)
    : IngredientVocabulary() {
    for (const QString& name : database.names())
        _add(name.toLower(), {name});
    // Excipients are no drug, whatever they resemble: keys without names.
    for (const QString& name : vocabularyWordData().excipients)
        _add(name, {});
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

void IngredientVocabulary::_add(const QString& key, const QStringList& names, bool table, ReadingKind kind,
                                bool anion) {
    _addWords(ingredientWords(normalizeIngredientText(key)), names, table, kind, anion);
}

int IngredientVocabulary::_addWords(const QStringList& words, const QStringList& names, bool table,
                                    ReadingKind kind, bool anion) {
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
    slot.kind = kind;
    slot.anion = anion;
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
    bool rest = false;
    bool bySalt = false; // a name of the data found only through an anion's or an ester's rule
    for (const IngredientReading::Part& part : read(normalizeIngredientText(name)).parts) {
        if (part.kind == IngredientReading::Kind::Unnamed)
            continue;
        own = true;
        if (part.kind != IngredientReading::Kind::Known) {
            rest = true;
            continue;
        }
        for (const QString& n : part.names) {
            if (!database.contains(n)) {
                rest = true; // a known name of its own ("benzyl" of "benzyl nicotinate")
                continue;
            }
            if (part.how != ReadingKind::SaltOrEster)
                return true;
            bySalt = true;
        }
    }
    // A salt word never splits a known name: "xantinol nicotinate" is no nicotinate (vitamin B3) beside
    // a word of its own.
    if (bySalt)
        return !rest;
    // Salt words alone ("calcium", "sodium phosphate") are read by the word list: as a name of their
    // own they would stand beside every drug given as that salt.
    return !own;
}

namespace {

// How many letters apart two texts are (letters added, dropped or changed), counted up to limit + 1.
qsizetype vocabularyLettersApart(const QString& a, const QString& b, qsizetype limit) {
    if (std::abs(a.size() - b.size()) > limit)
        return limit + 1;
    std::vector<qsizetype> row(size_t(b.size() + 1));
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        qsizetype least = row[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            row[size_t(j)] = std::min(
                {above + 1, row[size_t(j - 1)] + 1, diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
            least = std::min(least, row[size_t(j)]);
        }
        if (least > limit)
            return limit + 1;
    }
    return std::min(row[size_t(b.size())], limit + 1);
}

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
    // A data set's own misspelling ("amoxycilline", two letters from amoxicillin) is no drug of its own:
    // a name of eight letters or more may be two letters from the name it misspells, a shorter one one.
    const auto misspelling = [&](const QString& name) {
        const QString compact = QString(name).remove(QLatin1Char(' '));
        const qsizetype allowed = compact.size() >= 8 ? 2 : 1;
        for (const NameBigramIndex* index : {&databaseIndex, &synonyms}) {
            for (const NameBigramIndex::Best& near : index->ranked(name, 3)) {
                const QString other = QString(index->nameAt(near.at)).remove(QLatin1Char(' '));
                if (vocabularyLettersApart(compact, other, allowed) <= allowed)
                    return true;
            }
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
            if (data.neverDrugs.contains(derived) || names.isEmpty())
                continue;
            _add(derived, names, false, ReadingKind::SaltOrEster, rule.anion);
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
    // Each one-word key by its sounds; two keys of different drugs that sound alike are neither's.
    for (qsizetype i = 0; i < _keyTexts.size(); ++i) {
        const QString& key = _keyTexts.at(i);
        if (key.contains(u' ') || key.size() < 6 || _targets.at(_keyTarget[size_t(i)]).isEmpty())
            continue;
        const QString folded = vocabularySoundFold(key);
        const auto it = _folded.constFind(folded);
        if (it == _folded.constEnd())
            _folded.insert(folded, key);
        else if (!it->isEmpty() && _targets.at(_targetOf({*it})) != _targets.at(_keyTarget[size_t(i)]))
            _folded[folded].clear();
    }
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
    // A drug the data lacks that is as near: the word is more likely that drug than a misspelling, unless
    // the word is one letter from a name of the data and not from that drug ("fentanil": fentanyl, not
    // alfentanil).
    if (unlisted && !higher(score, unlisted->score)) {
        if (vocabularyWithinOneLetter(word, _unlistedIndex.nameAt(unlisted->at)))
            return std::nullopt;
        for (const NameBigramIndex::Best& near : databaseNames.ranked(word, 3)) {
            if (vocabularyWithinOneLetter(word, databaseNames.nameAt(near.at)))
                return databaseNames.nameAt(near.at);
        }
        for (const NameBigramIndex::Best& near : _synonymIndex.ranked(word, 3)) {
            if (vocabularyWithinOneLetter(word, _synonymIndex.nameAt(near.at)))
                return _synonymTargets.at(near.at);
        }
        return std::nullopt;
    }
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
            out.append({i, end, target, ReadingKind::SaltOrEster});
            for (qsizetype m = i; m < end; ++m)
                used[size_t(m)] = true;
            break;
        }
        i = end - 1;
    }
    return out;
}

namespace {

IngredientReading::Part vocabularyPart(IngredientReading::Kind kind, const QString& text) {
    return {kind, {}, text, ReadingKind::AsWritten, QString()};
}

} // namespace

bool IngredientVocabulary::_startsKey(const QString& word) const {
    return _step(0, word) >= 0;
}

QString IngredientVocabulary::_nameForm(const QString& word) const {
    if (_startsKey(word))
        return word;
    const VocabularyWordData& data = vocabularyWordData();
    QStringList forms{word};
    for (const auto& [ending, to] : data.nameEndings) {
        if (word.size() > ending.size() + 3 && word.endsWith(ending))
            forms.append(word.chopped(ending.size()) + to);
    }
    for (QString& form : forms) {
        // In its spelling, too: "amoxycilline" is amoxycillin, amoxicillin; and without the final e
        // German and Spanish drop ("omeprazolum" is omeprazol, omeprazole).
        form = data.spellings.value(form, form);
        if (form.size() < 5)
            continue;
        if (_startsKey(form))
            return form;
        if (const QString e = form + u'e'; _startsKey(e))
            return e;
    }
    // Spelt as another language spells its sounds ("teofilina", "eritromicina", "amoxicilina"), unless
    // the word is one letter from a name of another drug ("rifampycin" may be rifamycin as well).
    for (const QString& form : std::as_const(forms)) {
        const QString folded = vocabularySoundFold(form);
        if (folded.size() < 6)
            continue;
        const auto it = _folded.constFind(folded);
        if (it == _folded.constEnd() || it->isEmpty())
            continue;
        const QStringList& names = _targets.at(_targetOf({*it}));
        for (const NameBigramIndex::Best& near : _unlistedIndex.ranked(word, 3)) {
            const QString& other = _unlistedIndex.nameAt(near.at);
            if (vocabularyWithinOneLetter(word, other) && _targets.at(_targetOf(other.split(u' '))) != names)
                return {};
        }
        return *it;
    }
    return {};
}

QStringList IngredientVocabulary::_wordForms(const QString& word) const {
    const VocabularyWordData& data = vocabularyWordData();
    if (const QString form = _nameForm(word); !form.isEmpty())
        return {form};
    const auto saltForm = [&](const QString& w) -> QString {
        const QString spelt = data.spellings.value(w, w);
        if (vocabularyIsSalt(spelt))
            return spelt;
        for (const auto& [ending, to] : data.saltEndings) {
            if (w.size() > ending.size() + 1 && w.endsWith(ending) &&
                vocabularyIsSalt(w.chopped(ending.size()) + to))
                return w.chopped(ending.size()) + to;
        }
        return {};
    };
    // German joins a drug or a metal to its salt word: "codeinphosphat", "kaliumchlorid".
    for (qsizetype k = 4; k + 4 <= word.size(); ++k) {
        const QString tail = saltForm(word.mid(k));
        if (tail.isEmpty())
            continue;
        const QString head = word.left(k);
        const QString spelt = data.spellings.value(head, head);
        if (data.cations.contains(spelt))
            return {spelt, tail};
        if (const QString form = _nameForm(head); !form.isEmpty())
            return {form, tail};
    }
    return {};
}

IngredientReading IngredientVocabulary::read(const QString& piece) const {
    IngredientWords split = readIngredientWords(piece);
    const QHash<QString, NeverDrugKind>& never = neverDrugWords();
    // A word the vocabulary does not know may be a known one in another language's form.
    for (qsizetype i = 0; i < split.words.size(); ++i) {
        const QString w = split.words.at(i);
        if (w.size() < 5 || _startsKey(w) || never.contains(w) || vocabularyIsNumber(w))
            continue;
        const QStringList forms = _wordForms(w);
        for (qsizetype f = 0; f < forms.size(); ++f) {
            if (f == 0) {
                split.words[i] = forms.at(0);
                split.changed[i] = true;
                continue;
            }
            split.words.insert(i + f, forms.at(f));
            split.from.insert(i + f, split.from.at(i));
            split.to.insert(i + f, split.to.at(i));
            split.changed.insert(i + f, true);
        }
        if (!forms.isEmpty())
            i += forms.size() - 1;
    }
    const QStringList& words = split.words;

    // Longest keys first, left to right. A lone letter key counts only after a vitamin word.
    QList<Found> found;
    QList<Found> lone;
    std::vector<bool> used(size_t(words.size()), false);
    for (qsizetype i = 0; i < words.size();) {
        int node = 0;
        qsizetype end = -1;
        int target = -1;
        int endNode = 0;
        bool isLone = false;
        for (qsizetype j = i; j < words.size(); ++j) {
            node = _step(node, words.at(j));
            if (node < 0)
                break;
            if (_keys[size_t(node)].target >= 0) {
                end = j + 1;
                target = _keys[size_t(node)].target;
                isLone = _keys[size_t(node)].lone;
                endNode = node;
            }
        }
        if (end < 0) {
            ++i;
            continue;
        }
        const Key& key = _keys[size_t(endNode)];
        if (isLone) {
            lone.append({i, end, target, key.kind, key.anion});
        } else {
            found.append({i, end, target, key.kind, key.anion});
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
    // Excipients, and an acid's anion after an ester's alcohol ("methyl nicotinate"), name no drug: each
    // stays a part of its own, to be unresolved.
    const QSet<QString>& alcohols = vocabularyWordData().esterAlcohols;
    QList<Found> drugs;
    drugs.reserve(found.size());
    for (const Found& f : std::as_const(found)) {
        const bool ester =
            f.anion && f.from > 0 && !used[size_t(f.from - 1)] && alcohols.contains(words.at(f.from - 1));
        if (!ester && !_targets.at(f.target).isEmpty()) {
            drugs.append(f);
            continue;
        }
        const qsizetype from = ester ? f.from - 1 : f.from;
        used[size_t(from)] = true;
        placed.append({from, vocabularyPart(IngredientReading::Kind::Unnamed, joined(from, f.to))});
    }
    found = std::move(drugs);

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
            // A letter alone names nothing ("sennosides a & b", "i.e."), nor does a letter's code: an
            // additive's E number ("E171") or a grade ("povidone K30").
            own = own || (w.size() > 1 && !vocabularyIsCode(w));
        }
        if (own) {
            QStringList text;
            for (qsizetype k : rest)
                text.append(words.at(k));
            placed.append(
                {rest.front(), vocabularyPart(IngredientReading::Kind::Rest, text.join(QLatin1Char(' ')))});
        } else if (!known && !unnamed.isEmpty()) {
            QStringList text;
            for (qsizetype k : unnamed)
                text.append(words.at(k));
            placed.append({unnamed.front(),
                           vocabularyPart(IngredientReading::Kind::Unnamed, text.join(QLatin1Char(' ')))});
        }
        begin = end + 1;
    }
    for (const Found& f : found) {
        // What the part was read from, and whether a rule of another spelling or language read it.
        bool changed = false;
        qsizetype rawFrom = split.from.at(f.from);
        qsizetype rawTo = split.to.at(f.from);
        for (qsizetype k = f.from; k < f.to; ++k) {
            changed = changed || split.changed.at(k);
            rawFrom = std::min(rawFrom, split.from.at(k));
            rawTo = std::max(rawTo, split.to.at(k));
        }
        const ReadingKind how = f.kind == ReadingKind::AsWritten && changed ? ReadingKind::LabelWord : f.kind;
        placed.append({f.from,
                       {IngredientReading::Kind::Known, _targets.at(f.target), joined(f.from, f.to), how,
                        split.raw.mid(rawFrom, rawTo - rawFrom).join(QLatin1Char(' '))}});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.at < b.at; });
    for (Placed& p : placed)
        out.parts.append(std::move(p.part));
    return out;
}

} // namespace tolvanex
