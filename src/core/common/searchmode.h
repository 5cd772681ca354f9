#pragma once

// The search mode every search page offers: the "General Search" switch over the page's general
// fields, or one chosen field with Start / Anywhere. Start adds a first-character test on top of the
// page's matcher; pages differ in which side of that test they normalise (StartTest).

#include "core/json/jsonutil.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace tolvanex {

enum class StartTest {
    // The two drug searches: the field in lower case begins with the first character of the
    // normalised query.
    LowerFieldNormalizedQuery,
    // The ordered-variant calculator selection pages: the normalised field begins with the first
    // character of the normalised query.
    NormalizedFieldNormalizedQuery,
    // The category, cosmetics, dictionary, mind-map and remaining calculator pages: the field in
    // lower case begins with the first character of the query as typed, in lower case.
    LowerFieldTypedQuery,
    // Conditions and prescriptions: the field in lower case begins with the whole query in lower case.
    LowerPrefix,
};

struct SearchMode {
    bool generalSearch = true;
    QString dropdownValue;           // the field searched while generalSearch is off
    bool searchFromBeginning = true; // Start; false: Anywhere

    // The mode a page opens with: general search on, the first field chosen, Start.
    static SearchMode startingAt(const QString& firstField);

    // The switch: turning it on also puts the chooser back on the first field.
    void setGeneralSearch(bool on, const QString& firstField);
};

namespace searchmode {

using Normalize = std::function<QString(const QString&)>;
// The page's matcher, already bound to its query: does this field text match?
using FieldMatch = std::function<bool(const QString& fieldText)>;

// Start's extra test. query is the query as the page received it; normalize is the page's
// normaliser (used by the forms that normalise). An empty query side passes.
bool passesStart(StartTest test, const QString& fieldText, const QString& query, const Normalize& normalize);

// The record's value for key as text, or a null QString when the key is absent or null.
QString fieldText(const Json& record, const std::string& key);

// The mode rule for one record: general search tries generalFields in order and the first present
// field that matches decides; otherwise the chosen field must be present and match, and under Start
// also pass the start test.
bool recordMatches(const Json& record, const SearchMode& mode, const std::vector<std::string>& generalFields,
                   const FieldMatch& matches, StartTest test, const QString& query,
                   const Normalize& normalize);

} // namespace searchmode
} // namespace tolvanex
