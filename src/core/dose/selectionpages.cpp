/*
 * Describes the eight drug-selection pages as table rows and does the work they share.
 * selectionPageSpec finds a page's row, loadNameList reads the files that row names, and
 * suggestionIndexes searches such a list with a matcher like the one in the row. recordByTradeName
 * goes the other way, from an exact trade name to its record. Indexes and record pointers refer to
 * the list passed in, so they are good only while that list lives unchanged.
 */
#include "core/dose/selectionpages.h"

namespace tolvanex::dose {

namespace {

// Only the all-syrups row uses these two endings; the other rows carry wording for their own kind
// of drug.
constexpr char kGeneralAll[] = "• Best for quick searches when you want to find all matching medications";
constexpr char kSpecificAll[] = "• Best when you need precise control over your search";

} // namespace

// Rows are filled by position, so they must follow the member order of SelectionPageSpec. The two
// bools stand side by side, and swapping them would still compile.
const std::vector<SelectionPageSpec>& selectionPages() {
    using M = MatcherVariant;
    // Built on the first call and kept until the program ends, so references to rows stay valid.
    static const std::vector<SelectionPageSpec> pages{
        {SelectionPage::AllSyrup, "PediatricDosageCalculatorAllSyrup", "Pediatric Dose Syrups & Suspensions",
         "all syrup names.json", nullptr, M::WholeText, "fav_calc_all_syrup.json", "Search Help", kGeneralAll,
         kSpecificAll, true, false, 1000},
        {SelectionPage::SyrupCategory, "PediatricDosageCalculatorPage", "Pediatric Dose Syrups & Suspensions",
         nullptr, nullptr, M::Ordered, nullptr, "Syrup Search Help",
         "• Best for quick searches when you want to find all matching syrups/suspensions",
         "• Best when you need precise control over your syrup/suspension search", false, true, 2000},
        {SelectionPage::OralDrops, "PediatricDosageCalculatorPage_oraldrops", "Pediatric Dose Drops",
         "oraldrops.json", "calc_oraldrops.json", M::Ordered, "fav_calc_drops.json", "Drops Search Help",
         "• Best for quick searches when you want to find all matching Drops",
         "• Best when you need precise control over your Drops search", false, true, 2000},
        {SelectionPage::Sachets, "PediatricDosageCalculatorPage_sachets", "Pediatric Dose Sachets",
         "sachets.json", "calc_sachets.json", M::Ordered, "fav_calc_sachets.json", "Sachets Search Help",
         "• Best for quick searches when you want to find all matching sachets",
         "• Best when you need precise control over your sachets search", false, true, 2000},
        {SelectionPage::Supp, "PediatricDosageCalculatorPage_supp", "Pediatric Dose Suppositories",
         "supp.json", "calc_supp.json", M::Ordered, "fav_calc_supp.json", "Suppositories Search Help",
         "• Best for quick searches when you want to find all matching suppositories",
         "• Best when you need precise control over your suppositories search", false, true, 2000},
        {SelectionPage::Inhalations, "PediatricDosageCalculatorPage_inhalations",
         "Pediatric Dose Inhalational", "inhalers.json", "calc_inhalations.json", M::WholeText,
         "fav_calc_inhalers.json", "Inhaler Search Help",
         "• Best for quick searches when you want to find all matching inhalers",
         "• Best when you need precise control over your inhaler search", false, false, 2000},
        {SelectionPage::Injections, "PediatricDosageCalculatorPage_vials", "Pediatric Dose Injections",
         "allvials.json", "calc_inj.json", M::Ordered, "fav_calc_iinjections.json", "Injection Search Help",
         "• Best for quick searches when you want to find all matching injections",
         "• Best when you need precise control over your injection search", false, true, 2000},
        {SelectionPage::Infusions, "PediatricDosageCalculatorPage_infusion", "Pediatric Dose Infusions",
         "all infusions.json", "calc_all infusions.json", M::WholeText, "fav_calc_infusions.json",
         "Infusion Search Help", "• Best for quick searches when you want to find all matching infusions",
         "• Best when you need precise control over your infusion search", false, false, 2000},
    };
    return pages;
}

// A page without a row gets the first one, all syrups, so the order of the table matters here and
// the table must not be empty.
const SelectionPageSpec& selectionPageSpec(SelectionPage page) {
    for (const SelectionPageSpec& spec : selectionPages()) {
        if (spec.page == page)
            return spec;
    }
    return selectionPages().front();
}

Result<Json> loadNameList(const SelectionPageSpec& spec, const QString& calcNames) {
    // calcNames is looked at only when the row has no list of its own; for the other rows its
    // value makes no difference.
    if (!spec.nameList && !categoryCalculatorFile(calcNames))
        return Failure{QStringLiteral("Exception: Invalid globalCalcNames: ") + calcNames};
    if (spec.checkedCalcFile) {
        // Opened only for its error; the contents are dropped at the end of the if.
        if (const auto file = CalculatorFile::open(calcNamesPath(spec.checkedCalcFile)); !file)
            return Failure{file.error()};
    }
    // A list named by the row gets its folder from calcNamesPath, while calcNames is already a
    // whole path.
    Result<Json> names = readEncryptedAsset(spec.nameList ? calcNamesPath(spec.nameList) : calcNames);
    // A failed read skips this test and is returned below with its own error.
    if (names && !names.value().is_array())
        return Failure{QStringLiteral("name list must be a JSON list, not ") +
                       QString::fromLatin1(names.value().type_name())};
    return names;
}

std::vector<int> suggestionIndexes(const Json& nameList, const QString& query, const SearchMode& mode,
                                   MatcherVariant matcher) {
    std::vector<int> out;
    if (!nameList.is_array())
        return out;
    const bool ordered = matcher == MatcherVariant::Ordered;
    // The whole-text pages list everything only for an empty field; the ordered pages also for a query
    // that normalises to nothing.
    const bool listAll = ordered ? normalizeFor(matcher, query).isEmpty() : query.isEmpty();
    const auto normalize = [matcher](const QString& t) {
        return normalizeFor(matcher, t);
    };
    const auto matches = [&](const QString& field) {
        return flexibleMatch(matcher, field, query);
    };
    // The start test has to suit the matcher: ordered pages compare normalised field and query,
    // whole-text pages a lower-case field with the query as typed.
    const StartTest start =
        ordered ? StartTest::NormalizedFieldNormalizedQuery : StartTest::LowerFieldTypedQuery;
    const std::vector<std::string> general{kTradeName, kActiveName};
    int i = 0;
    for (const Json& record : nameList) {
        // With listAll set, the search mode and its chosen field play no part and every record is
        // listed.
        if (listAll || searchmode::recordMatches(record, mode, general, matches, start, query, normalize))
            out.push_back(i);
        // Counts skipped records too, so the results are positions in the whole list: matches on
        // the second and fourth records give 1 and 3.
        ++i;
    }
    return out;
}

// Letter case and spaces must agree exactly, and of two records with the same trade name the
// earlier wins. The pointer leads into nameList, which must outlive it.
const Json* recordByTradeName(const Json& nameList, const QString& name) {
    if (!nameList.is_array())
        return nullptr;
    for (const Json& record : nameList) {
        const QString trade = searchmode::fieldText(record, kTradeName);
        // Qt treats a null and an empty QString as equal, so without the null test an empty name
        // would match a record whose field text is null.
        if (!trade.isNull() && trade == name)
            return &record;
    }
    return nullptr;
}

} // namespace tolvanex::dose
