#include "core/interactions/ingredientcleanup.h"

#include <QRegularExpression>
#include <QSet>
#include <initializer_list>
#include <utility>

namespace tolvanex {

namespace {

#define TOLVANEX_UNIT "(?:mg|mcg|g|gm|ml|m\\.i\\.u|i\\.u\\.|unit|vial|dose|igg)"

// A strength at the end: a number standing on its own with an optional unit, or a number joined to a
// word with a unit ("paracetamol500mg"), optionally followed by "/", a second number and unit.
const QRegularExpression& trailingStrength() {
    static const QRegularExpression re(QStringLiteral(
        "\\s*(?:(?<![\\p{L}\\d.])\\d*\\.?\\d+\\s*" TOLVANEX_UNIT "?|(?<=\\p{L})\\d*\\.?\\d+\\s*" TOLVANEX_UNIT
        ")\\s*\\/?\\s*\\d*\\.?\\d*\\s*" TOLVANEX_UNIT "?\\s*$"));
    return re;
}

#undef TOLVANEX_UNIT

const QRegularExpression& packStrength() {
    static const QRegularExpression re(
        QStringLiteral("\\s*\\d+\\s*(?:g|gm|mg|mcg|ml)\\s*(?:vial|ampoule|dose|unit)\\s*"));
    return re;
}

const QRegularExpression& slash() {
    static const QRegularExpression re(QStringLiteral("\\s*\\/\\s*"));
    return re;
}

const QRegularExpression& ingredientSeparator() {
    static const QRegularExpression re(QStringLiteral("\\s*[&+,/]\\s*"));
    return re;
}

const QRegularExpression& wordSeparator() {
    static const QRegularExpression re(QStringLiteral("\\s*[\\s-]\\s*"));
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
    out.remove(trailingStrength());
    // In the middle of a text the strength gives way to one blank, so the words around it stay apart.
    out.replace(packStrength(), QStringLiteral(" "));
    out.replace(slash(), QStringLiteral(" + "));
    return out.trimmed();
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

bool isSynonymKey(const QString& lowerName) {
    return paracetamolSynonyms().contains(lowerName) || vitaminSynonyms().contains(lowerName);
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

QStringList splitIngredients(const QString& text) {
    QStringList out;
    for (const QString& piece : text.split(ingredientSeparator())) {
        const QString name = removeConcentration(normalizeString(piece));
        if (!name.isEmpty())
            out.append(name);
    }
    return out;
}

QStringList openingCleanUp(const QStringList& activeIngredients, InteractionMemory& memory) {
    QStringList names;
    for (const QString& text : activeIngredients)
        names += splitIngredients(text);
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
    else
        return name;
    memory.originalPureActiveNames.insert(r, name);
    return r;
}

QStringList checkTimeCleanUp(const QStringList& selection, const InteractionDatabase& database,
                             InteractionMemory& memory) {
    const QSet<QString>& picked = memory.drugsAddedFromListView;
    QStringList out;
    for (const QString& entry : selection) {
        if (picked.contains(entry)) {
            out.append(entry);
            continue;
        }
        const QString cleaned = removeConcentration(entry);
        if (picked.contains(cleaned)) {
            out.append(cleaned);
            continue;
        }
        for (const QString& ingredient : splitIngredients(cleaned)) {
            QStringList names{ingredient};
            if (!database.contains(ingredient) && !isSynonymKey(ingredient))
                names = ingredient.split(wordSeparator(), Qt::SkipEmptyParts);
            for (const QString& word : names) {
                const QString n = names.size() == 1 ? word : removeConcentration(word);
                if (!n.isEmpty())
                    out.append(picked.contains(n) ? n : replaceDrugName(n, memory));
            }
        }
    }
    return withoutRepeats(out);
}

} // namespace tolvanex
