/*
 * Decides whether a JSON record passes a page's search. A field is turned into text, offered to
 * the page's matcher and, for a single chosen field under Start, put through a further test on how
 * the text begins. The functions keep no state; mode and query come from the caller with each
 * call.
 */
#include "core/common/searchmode.h"

namespace tolvanex {

SearchMode SearchMode::startingAt(const QString& firstField) {
    SearchMode m;
    m.dropdownValue = firstField;
    return m;
}

void SearchMode::setGeneralSearch(bool on, const QString& firstField) {
    generalSearch = on;
    if (on)
        dropdownValue = firstField;
}

namespace searchmode {

namespace {

// Compares one character only: field "panadol" passes for query side "pxy". An empty query side
// must return early, since at(0) needs a character.
bool beginsWithFirst(const QString& field, const QString& querySide) {
    if (querySide.isEmpty())
        return true;
    return field.startsWith(querySide.at(0));
}

} // namespace

bool passesStart(StartTest test, const QString& fieldText, const QString& query, const Normalize& normalize) {
    switch (test) {
    case StartTest::LowerFieldNormalizedQuery:
        return beginsWithFirst(fieldText.toLower(), normalize(query));
    case StartTest::NormalizedFieldNormalizedQuery:
        return beginsWithFirst(normalize(fieldText), normalize(query));
    case StartTest::LowerFieldTypedQuery:
        return beginsWithFirst(fieldText.toLower(), query.toLower());
    case StartTest::LowerPrefix:
        return fieldText.toLower().startsWith(query.toLower());
    }
    return false;
}

QString fieldText(const Json& record, const std::string& key) {
    if (!record.is_object())
        return {};
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return {};
    const QString text = json::displayText(*it);
    // A present empty text stays distinguishable from an absent field.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

bool recordMatches(const Json& record, const SearchMode& mode, const std::vector<std::string>& generalFields,
                   const FieldMatch& matches, StartTest test, const QString& query,
                   const Normalize& normalize) {
    // General search skips the start test even while searchFromBeginning is true.
    if (mode.generalSearch) {
        for (const std::string& key : generalFields) {
            const QString text = fieldText(record, key);
            if (!text.isNull() && matches(text))
                return true;
        }
        return false;
    }
    const QString text = fieldText(record, mode.dropdownValue.toStdString());
    // A null text means no such field and fails before the matcher is asked; a present empty text
    // is still offered to it.
    if (text.isNull() || !matches(text))
        return false;
    return !mode.searchFromBeginning || passesStart(test, text, query, normalize);
}

} // namespace searchmode
} // namespace tolvanex
