#pragma once

// The eight drug-selection pages of the calculator as one table, and the search rule that lists a name
// list's drugs for a query. One page class serves every row.

#include "core/base/result.h"
#include "core/common/searchmode.h"
#include "core/dose/selecteddrugstate.h"
#include "core/text/textmatcher.h"

#include <QString>
#include <vector>

namespace tolvanex::dose {

struct SelectionPageSpec {
    SelectionPage page;
    const char* pageClass; // the page's object name
    const char* title;
    const char* nameList;        // under assets/calc_names/; nullptr: the path globalCalcNames holds
    const char* checkedCalcFile; // read once on opening to see that it is an object; nullptr: none
    MatcherVariant matcher;      // WholeText or Ordered
    const char* favouritesFile;  // nullptr: the page keeps no favourites
    const char* helpTitle;
    const char* generalHelpEnding;  // the last line of the general-search help body
    const char* specificHelpEnding; // the last line of the field-search help body
    bool switchAboveChooser;        // the all-syrups page: the switch row first, then the field chooser
    bool searchOffClears;           // the search-off icon empties the query (else it only drops focus)
    int readErrorMs;                // a favourites file that holds no object
};

const std::vector<SelectionPageSpec>& selectionPages();
const SelectionPageSpec& selectionPageSpec(SelectionPage page);

// A selection page's loader: its calculator file checked when it has one, then its name list, which must
// be a list; the category page reads the list calcNames names (globalCalcNames as the page opened), and
// only one of the syrup categories. A failure's text is fit to show after "An error occurred: ".
Result<Json> loadNameList(const SelectionPageSpec& spec, const QString& calcNames);

inline constexpr char kTradeName[] = "Trade_Name";
inline constexpr char kActiveName[] = "Active_Name";

// The indexes of the records that the search field suggests for query, in list order.
std::vector<int> suggestionIndexes(const Json& nameList, const QString& query, const SearchMode& mode,
                                   MatcherVariant matcher);

// The first record whose "Trade_Name" equals name (a favourite's record), or nullptr.
const Json* recordByTradeName(const Json& nameList, const QString& name);

} // namespace tolvanex::dose
