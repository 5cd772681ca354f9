#include "core/interactions/ingredientcleanup.h"

#include <QRegularExpression>
#include <QSet>
#include <initializer_list>
#include <utility>

namespace tolvanex {

namespace {

// Every pattern of the clean-up reads \s, \d and \w as Unicode defines them.
constexpr auto cleanupUnicodeClasses = QRegularExpression::UseUnicodePropertiesOption;

#define TOLVANEX_UNIT                                                                                          \
    "(?:mg|mcg|micrograms?|milligrams?|µg|μg|ug|mmol|meq|g|gm|ml|m\\.i\\.u|i\\.u\\.|iu|i\\.e\\.?|u\\.i\\.?|" \
    "ie|ui|ue|units|unit|vial|dose|igg|%)"
// A unit ends where no letter follows ("g" is no unit in "gentamicin").
#define TOLVANEX_UNIT_END TOLVANEX_UNIT "(?!\\p{L})"

// A number standing on its own: not joined to a letter or another number, nor to a lone letter by a
// hyphen (the "12" of "b-12" is the vitamin's).
#define TOLVANEX_OWN_NUMBER "(?<![\\p{L}\\d.])(?<!(?<!\\p{L})\\p{L}-)\\d*\\.?\\d+"

// A strength at the end: a number standing on its own with an optional unit, or a number joined to a
// word with a unit joined to it ("paracetamol500mg"), optionally followed by "/", a second number and
// unit.
const QRegularExpression& trailingStrength() {
    static const QRegularExpression re(QStringLiteral("\\s*(?:" TOLVANEX_OWN_NUMBER "\\s*" TOLVANEX_UNIT
                                                      "?|(?<=\\p{L})\\d*\\.?\\d+" TOLVANEX_UNIT
                                                      ")\\s*\\/?\\s*\\d*\\.?\\d*\\s*" TOLVANEX_UNIT "?\\s*$"),
                                       cleanupUnicodeClasses);
    return re;
}

// What follows a number standing on its own in a strength: a unit, or "/" and a second number or unit.
#define TOLVANEX_STRENGTH_TAIL                                                                               \
    TOLVANEX_UNIT_END "(?:\\s*\\/\\s*(?:\\d*\\.?\\d+\\s*)?" TOLVANEX_UNIT_END ")?"                           \
                      "|(?:" TOLVANEX_UNIT_END "\\s*)?\\/\\s*\\d*\\.?\\d+\\s*(?:" TOLVANEX_UNIT_END ")?"

// A strength anywhere in a text, before it is split at "/": a number with a unit, or a number followed by
// "/" and a second number or unit ("40 mg/ml", "100 unit/ml", "120mg/5ml", "70/30"). A number joined to a
// letter counts only with a unit joined to it, so "b12", "d3", "b12 vial" and the "9" of "b9/5 mg" stay.
const QRegularExpression& strengthAnywhere() {
    static const QRegularExpression re(
        QStringLiteral("(?:" TOLVANEX_OWN_NUMBER "\\s*(?:" TOLVANEX_STRENGTH_TAIL
                       ")|(?<=\\p{L})\\d*\\.?\\d+" TOLVANEX_UNIT_END
                       "(?:\\s*\\/\\s*(?:\\d*\\.?\\d+\\s*)?" TOLVANEX_UNIT_END ")?)"),
        cleanupUnicodeClasses);
    return re;
}

#undef TOLVANEX_STRENGTH_TAIL
#undef TOLVANEX_OWN_NUMBER
#undef TOLVANEX_UNIT_END
#undef TOLVANEX_UNIT

// Blanks and hyphens left at either end of a piece ("5ml-", "levothyroxine-").
const QRegularExpression& looseEnds() {
    static const QRegularExpression re(QStringLiteral("^[\\s-]+|[\\s-]+$"), cleanupUnicodeClasses);
    return re;
}

const QRegularExpression& anyLetter() {
    static const QRegularExpression re(QStringLiteral("\\p{L}"), cleanupUnicodeClasses);
    return re;
}

const QRegularExpression& blanks() {
    static const QRegularExpression re(QStringLiteral("\\s+"), cleanupUnicodeClasses);
    return re;
}

// Blanks a strength left inside brackets, and brackets it left empty: "( elemental iron)", "()".
const QRegularExpression& bracketBlanks() {
    static const QRegularExpression re(QStringLiteral("(?<=\\()\\s+|\\s+(?=\\))|\\s*\\(\\s*\\)"),
                                       cleanupUnicodeClasses);
    return re;
}

const QRegularExpression& packStrength() {
    static const QRegularExpression re(
        QStringLiteral("\\s*\\d+\\s*(?:g|gm|mg|mcg|ml)\\s*(?:vial|ampoule|dose|unit)\\s*"),
        cleanupUnicodeClasses);
    return re;
}

const QRegularExpression& slash() {
    static const QRegularExpression re(QStringLiteral("\\s*\\/\\s*"), cleanupUnicodeClasses);
    return re;
}

const QRegularExpression& ingredientSeparator() {
    static const QRegularExpression re(QStringLiteral("\\s*[&+,/]\\s*"), cleanupUnicodeClasses);
    return re;
}

QHash<QString, QString>
table(std::initializer_list<std::pair<const char*, std::initializer_list<const char*>>> rows) {
    QHash<QString, QString> out;
    for (const auto& [canonical, keys] : rows) {
        for (const char* key : keys)
            out.insert(QString::fromUtf8(key), QString::fromUtf8(canonical));
    }
    return out;
}

} // namespace

QString normalizeString(const QString& text) {
    return text.toLower();
}

QString removeConcentration(const QString& text) {
    QString out = text;
    out.remove(looseEnds());
    out.remove(trailingStrength());
    // In the middle of a text the strength gives way to one blank, so the words around it stay apart.
    out.replace(packStrength(), QStringLiteral(" "));
    out.replace(slash(), QStringLiteral(" + "));
    out.remove(looseEnds());
    out.replace(blanks(), QStringLiteral(" "));
    out.remove(bracketBlanks());
    // What holds no letter at all (".", "-", "2 x") names no drug.
    if (!out.contains(anyLetter()))
        out.clear();
    return out;
}

QString removeStrengths(const QString& text) {
    // The word after a strength's "/" or "per", or right after it with no number of its own, is the
    // strength's unit, also where it abbreviates a drug as well as a unit ("100 mcg/inh" is per
    // inhalation, never isoniazid).
    static const QRegularExpression unitWord(
        QStringLiteral("(?:\\s*\\/\\s*|\\s+per\\s+|\\s+)(\\p{L}+)(?![\\p{L}\\d])(?!\\s*\\.?\\d)"),
        cleanupUnicodeClasses);
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = strengthAnywhere().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() < at)
            continue;
        out += QStringView(text).mid(at, m.capturedStart() - at);
        out += QLatin1Char(' ');
        at = m.capturedEnd();
        const QRegularExpressionMatch unit = unitWord.match(text, at, QRegularExpression::NormalMatch,
                                                            QRegularExpression::AnchorAtOffsetMatchOption);
        if (unit.hasMatch() && unitAbbreviations().contains(unit.captured(1)))
            at = unit.capturedEnd();
    }
    out += QStringView(text).mid(at);
    return out;
}

const QHash<QString, QString>& paracetamolSynonyms() {
    static const QHash<QString, QString> t{
        {QStringLiteral("paracetamol"), QStringLiteral("acetaminophen")},
        {QStringLiteral("paracetamol(acetaminophen)"), QStringLiteral("acetaminophen")},
        {QStringLiteral("paracetamol (acetaminophen)"), QStringLiteral("acetaminophen")},
        {QStringLiteral("(b"), QStringLiteral("vitamin b")},
        {QStringLiteral("b12)"), QStringLiteral("vitamin b12")},
        {QStringLiteral("(ferrous"), QStringLiteral("ferrous")},
    };
    return t;
}

const QHash<QString, QString>& vitaminSynonyms() {
    static const QHash<QString, QString> t = table({
        {"vitamin a", {"a", "vit a", "vitamin a", "vit.a"}},
        {"vitamin b", {"b", "vit b", "vitamin b", "vit.b", "vitb"}},
        {"vitamin b1", {"bl", "b1", "vit b1", "vitamin b1", "thiamine", "vit.b1"}},
        {"vitamin b2", {"b2", "vit b2", "vitamin b2", "riboflavin", "vit.b2"}},
        {"vitamin b3", {"b3", "vit b3", "vitamin b3", "niacin", "vit.b3"}},
        {"vitamin b5", {"b5", "vit b5", "vitamin b5", "pantothenic acid", "vit.b5"}},
        {"vitamin b6", {"b6", "vit b6", "vitamin b6", "pyridoxine", "vit.b6"}},
        {"vitamin b7", {"b7", "vit b7", "vitamin b7", "biotin", "vit.b7"}},
        {"vitamin b9", {"b9", "vit b9", "vitamin b9", "folic acid", "folate", "vit.b9"}},
        {"vitamin b12", {"b12", "vit b12", "vitamin b12", "cobalamin", "vit.b12"}},
        {"vitamin c", {"c", "vit c", "vitamin c", "ascorbic acid", "vit.(c", "vit.c", "vitc"}},
        {"vitamin d", {"d", "vit d", "vitamin d", "vit.d"}},
        {"vitamin d2", {"d2", "vit d2", "vitamin d2", "ergocalciferol", "vit.d2"}},
        {"vitamin d3", {"d3", "vit d3", "vitamin d3", "cholecalciferol", "vit.d3"}},
        {"vitamin e", {"e", "vit e", "vitamin e", "vit.e"}},
        {"vitamin k", {"k", "vit k", "vitamin k", "vit.k"}},
        {"vitamin k1 (phytonadione)",
         {"k1", "vit k1", "vitamin k1", "phylloquinone", "phytonadione", "vit.k1"}},
        {"vitamin k2", {"k2", "vit k2", "vitamin k2", "menaquinone", "vit.k2"}},
    });
    return t;
}

QString vitaminLabel(const QString& entry) {
    QString key = entry;
    key.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const auto it = vitaminSynonyms().constFind(key.toLower());
    return it == vitaminSynonyms().constEnd() ? entry : *it;
}

QStringList withoutRepeats(const QStringList& texts) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& t : texts) {
        if (!seen.contains(t)) {
            seen.insert(t);
            out.append(t);
        }
    }
    return out;
}

namespace {

// A piece that is only a vitamin's letter ("d", "b6", "k1"), which needs the vitamin word of the text.
bool isVitaminLetterPiece(const QString& piece) {
    static const QRegularExpression re(QStringLiteral("^[a-z]{1,2}\\d{0,2}$"));
    return re.match(piece).hasMatch() && vitaminSynonyms().contains(piece);
}

bool holdsVitaminWord(const QString& piece) {
    for (const QString& w : ingredientWords(piece)) {
        if (vitaminWords().contains(w))
            return true;
    }
    return false;
}

} // namespace

QStringList splitIngredients(const QString& text) {
    QStringList out;
    bool vitamin = false;
    // Strengths go first: their "/" ("40 mg/ml") joins no two ingredients.
    for (const QString& piece : removeStrengths(normalizeIngredientText(text)).split(ingredientSeparator())) {
        QString name = removeConcentration(piece);
        if (name.isEmpty())
            continue;
        // "Vitamins A, D & E", "Vitamins A, C and E": the letters after the vitamin word are vitamins,
        // each named so, also where a joiner word stands between two of them.
        if (vitamin && isVitaminLetterPiece(name)) {
            name = QStringLiteral("vitamin ") + name;
        } else if (vitamin) {
            const QStringList words = ingredientWords(name);
            bool letters = words.size() > 1;
            for (const QString& w : words)
                letters =
                    letters && (isVitaminLetterPiece(w) ||
                                neverDrugWords().value(w, NeverDrugKind::Salt) == NeverDrugKind::Joiner);
            if (letters) {
                for (const QString& w : words) {
                    if (isVitaminLetterPiece(w))
                        out.append(QStringLiteral("vitamin ") + w);
                }
                continue;
            }
        }
        vitamin = vitamin || holdsVitaminWord(name);
        out.append(name);
    }
    return out;
}

QStringList openingCleanUp(const QStringList& activeIngredients, InteractionMemory& memory,
                           ProductsOfNames* products) {
    QStringList names;
    QHash<QString, int> productOf;
    for (const QString& text : activeIngredients) {
        const QStringList pieces = splitIngredients(text);
        names += pieces;
        if (!products)
            continue;
        const QString key = text.trimmed().toLower();
        if (!productOf.contains(key))
            productOf.insert(key, int(productOf.size()));
        const int product = productOf.value(key);
        for (const QString& n : pieces)
            (*products)[n].insert(product);
    }
    for (const QString& n : names)
        memory.originalPureActiveNames.insert(n, n);
    return withoutRepeats(names);
}

QString replaceDrugName(const QString& name, InteractionMemory& memory) {
    const QString t = name.toLower();
    memory.originalPureActiveNames.insert(name, name);
    QString r;
    if (const auto p = paracetamolSynonyms().constFind(t); p != paracetamolSynonyms().constEnd())
        r = *p;
    else if (const auto v = vitaminSynonyms().constFind(t); v != vitaminSynonyms().constEnd())
        r = *v;
    else if (const auto i = ingredientSynonyms().constFind(t);
             i != ingredientSynonyms().constEnd() && i->size() == 1)
        r = i->front();
    else
        return name;
    memory.originalPureActiveNames.insert(r, name);
    return r;
}

QStringList checkTimeCleanUp(const QStringList& selection, const IngredientVocabulary& vocabulary,
                             InteractionMemory& memory, ProductsOfNames* products, QSet<QString>* rests,
                             QStringList* read) {
    const QSet<QString>& picked = memory.drugsAddedFromListView;
    QStringList out;
    const auto put = [&](const QString& name, const QString& from) {
        out.append(name);
        if (products && name != from) {
            const QSet<int> owners = products->value(from);
            (*products)[name].unite(owners);
        }
    };
    for (const QString& entry : selection) {
        if (picked.contains(entry)) {
            out.append(entry);
            continue;
        }
        const QString cleaned = removeConcentration(entry);
        if (picked.contains(cleaned)) {
            put(cleaned, entry);
            continue;
        }
        for (const QString& ingredient : splitIngredients(cleaned)) {
            if (picked.contains(ingredient)) {
                put(ingredient, entry);
                continue;
            }
            const IngredientReading reading = vocabulary.read(ingredient);
            // A name that is the whole ingredient reads on the cards as the ingredient was handed over
            // ("losartan potassium"); one of several as its own words ("paracetamol" of "paracetamol
            // caffeine").
            const bool whole = reading.parts.size() == 1 && reading.parts.front().names.size() == 1;
            for (const IngredientReading::Part& part : reading.parts) {
                if (part.kind != IngredientReading::Kind::Known) {
                    memory.originalPureActiveNames.insert(part.text, part.text);
                    if (part.kind == IngredientReading::Kind::Rest && rests && !picked.contains(part.text))
                        rests->insert(part.text);
                    put(part.text, entry);
                    continue;
                }
                QStringList names = part.names;
                if (part.how != ReadingKind::AsWritten) {
                    if (memory.finalizedMatches.contains(part.written)) {
                        names = {memory.finalizedMatches.value(part.written)};
                    } else {
                        memory.readings.insert(part.written, names.join(QStringLiteral(" + ")));
                        memory.readingKinds.insert(part.written, readingKindText(part.how));
                        if (read && !read->contains(part.written))
                            read->append(part.written);
                    }
                }
                for (const QString& name : std::as_const(names)) {
                    if (!picked.contains(name))
                        memory.originalPureActiveNames.insert(name, whole ? ingredient : part.text);
                    put(name, entry);
                }
            }
        }
    }
    return withoutRepeats(out);
}

} // namespace tolvanex
