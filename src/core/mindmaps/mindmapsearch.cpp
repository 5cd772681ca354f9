/*
 * Filters the mind maps by title and looks one up by its exact title. Results are positions in the
 * given list, so they hold only while its order stays the same.
 */
#include "core/mindmaps/mindmapsearch.h"

#include "core/common/searchmode.h"
#include "core/text/textmatcher.h"

namespace tolvanex {

namespace mindmaps {
bool _isFlexibleMatch(const QString& title, const QString& query) {
    return WholeTextMatcher::_isFlexibleMatch(title, query);
}
} // namespace mindmaps

std::vector<int> mindmapSuggestions(const ImageFileList& images, const QString& query, bool generalSearch,
                                    bool fromBeginning) {
    std::vector<int> out;
    // General search overrides the Start mode, whatever fromBeginning says.
    const bool start = !generalSearch && fromBeginning;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QString& title = images[i].title;
        if (query.isEmpty()) {
            out.push_back(int(i));
            continue;
        }
        if (!mindmaps::_isFlexibleMatch(title, query))
            continue;
        // Start only narrows: a title has already passed the matcher before its beginning is
        // tested.
        if (start && !searchmode::passesStart(StartTest::LowerFieldTypedQuery, title, query, nullptr))
            continue;
        out.push_back(int(i));
    }
    return out;
}

int findMindmap(const ImageFileList& images, const QString& title) {
    for (qsizetype i = 0; i < images.size(); ++i) {
        // Case counts here, and of equal titles the first wins.
        if (images[i].title == title)
            return int(i);
    }
    return -1;
}

} // namespace tolvanex
