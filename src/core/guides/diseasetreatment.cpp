/*
 * Resolves a condition name as chosen on screen to the key a data set stores it under, then builds
 * the text to show for it. One lookup rule serves both prescriptions and JSON objects, each
 * supplying its own test for whether a key exists. The information and instructions texts share
 * one path: find the key, extract the body from the entry, cut it at the reference, or report that
 * nothing was found. Suggestions and line styling work on plain strings and keep no state.
 */
#include "core/guides/diseasetreatment.h"

#include "core/common/searchmode.h"

#include <functional>

namespace tolvanex {

QString capitalize(const QString& text) {
    if (text.isEmpty())
        return text;
    // A first character outside the basic plane is one code point of two UTF-16 units.
    const char32_t first = text.at(0).isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                               : text.at(0).unicode();
    // An unpaired surrogate takes the second branch above and counts as one unit, so the rest of
    // the text is still cut at the right place.
    const qsizetype firstLength = QChar::requiresSurrogates(first) ? 2 : 1;
    // Upper-casing a string rather than a single character lets the result grow: "ß" becomes "SS".
    // The length to skip therefore comes from the original character, not from the result.
    return QString::fromUcs4(&first, 1).toUpper() + text.mid(firstLength);
}

QStringList diseaseSuggestions(const QStringList& names, const QString& query, bool generalSearch,
                               bool searchFromBeginning) {
    if (query.isEmpty())
        return names;
    // General search wins over the Start setting: with both flags true, the name is searched for
    // the query at any place.
    const bool start = !generalSearch && searchFromBeginning;
    const QString lowerQuery = query.toLower();
    QStringList out;
    for (const QString& name : names) {
        const bool match = start ? searchmode::passesStart(StartTest::LowerPrefix, name, query, {})
                                 : name.toLower().contains(lowerQuery);
        if (match)
            out << name;
    }
    return out;
}

namespace {

// The lookup order shared by both findConditionKey overloads; has answers whether a key exists.
// The unchanged name goes first, so a key stored with a lower-case initial or outer spaces can
// still be reached.
template <typename Has> std::optional<QString> findKey(const QString& name, const Has& has) {
    if (has(name))
        return name;
    // "  diabetes mellitus " is tried as "Diabetes mellitus", while "diabetes Mellitus" is tried
    // as "Diabetes Mellitus" and misses that key.
    const QString key = capitalize(name.trimmed());
    if (has(key))
        return key;
    return std::nullopt;
}

// The member's value, or null when the object has no such key.
const Json* memberOf(const Json& object, const QString& key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(json::toStd(key));
    // The pointer refers into object, so it must not outlive it. A key whose value is JSON null
    // still gives a non-null pointer, which means the key counts as present.
    return it == object.end() ? nullptr : &*it;
}

// body extracts the text from the entry and returns nullopt when the entry has the wrong shape.
// That case and a missing key end in the same not-found message.
ReadingText readingText(const Json& object, const QString& selected, const QString& kind,
                        const std::function<std::optional<QString>(const Json&, const QString&)>& body) {
    const std::optional<QString> key = findConditionKey(object, selected);
    const QString shownKey = key.value_or(capitalize(selected.trimmed()));
    std::optional<QString> text;
    // The dereference needs no check: findConditionKey returned this key only after memberOf found
    // it in the same object.
    if (key)
        text = body(*memberOf(object, *key), *key);
    if (!text)
        return {false, kind + QStringLiteral(" for ") + shownKey + QStringLiteral(" not found.")};
    // The cut comes after body has run, so it applies to the instructions with their heading as
    // well. An information text that begins with "Reference:" gives an empty text with found still
    // true.
    return {true, cutAtReference(*text)};
}

} // namespace

std::optional<QString> findConditionKey(const Prescriptions& prescriptions, const QString& name) {
    return findKey(name, [&](const QString& k) { return prescriptions.contains(k); });
}

std::optional<QString> findConditionKey(const Json& object, const QString& name) {
    // An object argument of another JSON type has no members for memberOf, so each name gives
    // nullopt instead of an exception.
    return findKey(name, [&](const QString& k) { return memberOf(object, k) != nullptr; });
}

QString treatmentTextFor(const Prescriptions& prescriptions, const QString& name) {
    if (const std::optional<QString> key = findConditionKey(prescriptions, name))
        return QStringLiteral("Treatment for ") + *key + QStringLiteral(":\n\n") + prescriptions.text(*key);
    return QStringLiteral("Treatment for ") + capitalize(name.trimmed()) + QStringLiteral(" not found.");
}

TreatmentLineKind treatmentLineKind(const QString& line) {
    const QString t = line.trimmed();
    // The mark counts only at the start: "Take R/ Aspirin" is Plain. conditionLines() differs, as
    // it accepts "R /" anywhere and does not know "R/".
    if (t.startsWith(QLatin1String("R/")) || t.startsWith(QLatin1String("R /")))
        return TreatmentLineKind::Prescribed;
    if (t.startsWith(QLatin1Char('#')))
        return TreatmentLineKind::Heading;
    return TreatmentLineKind::Plain;
}

QList<TreatmentLine> treatmentLines(const QString& text) {
    QList<TreatmentLine> out;
    if (text.isEmpty())
        return out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    out.reserve(lines.size());
    // Trimming affects the kind alone: "  # Dose" is a Heading but keeps its two spaces. A text
    // ending in a line feed yields one last empty Plain line.
    for (const QString& line : lines)
        out.append({line + QLatin1Char('\n'), treatmentLineKind(line)});
    return out;
}

QString cutAtReference(const QString& text) {
    // The search is case-sensitive and leaves the space before the mark: "Rest. Reference: A"
    // becomes "Rest. ".
    const qsizetype at = text.indexOf(QLatin1String("Reference:"));
    return at < 0 ? text : text.left(at);
}

ReadingText diseaseInfoText(const Json& info, const QString& selected) {
    return readingText(info, selected, QStringLiteral("Information"),
                       [](const Json& value, const QString&) -> std::optional<QString> {
                           if (!value.is_string())
                               return std::nullopt;
                           return json::toQString(value.get_ref<const std::string&>());
                       });
}

ReadingText diseaseInstructionsText(const Json& instructions, const QString& selected) {
    return readingText(instructions, selected, QStringLiteral("Instructions"),
                       [](const Json& value, const QString& key) -> std::optional<QString> {
                           if (!value.is_object())
                               return std::nullopt;
                           const auto it = value.find("content");
                           // The end test must come first, because an end iterator may not be
                           // dereferenced.
                           if (it == value.end() || !it->is_string())
                               return std::nullopt;
                           return QStringLiteral("Instructions for ") + key + QStringLiteral(":\n\n") +
                                  json::toQString(it->get_ref<const std::string&>());
                       });
}

} // namespace tolvanex
