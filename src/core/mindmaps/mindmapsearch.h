#pragma once

// The mind-map page's search over titles, and the page's process-wide values, which keep what earlier
// openings left for the whole run.

#include "core/mindmaps/mindmappackage.h"

#include <QString>
#include <vector>

namespace tolvanex {

// A loading is under way (the barrier shows); on at program start.
inline bool globalMindmapLoading = true;
// The last loading found the package file; enables the search, "Favorites" and the heart.
inline bool globalMindmapPackageFound = false;
// The title chosen last; the heart acts on it.
inline QString globalMindmapTitle;
// The search mode while general search is off: Start (true) or Anywhere.
inline bool globalMindmapFromBeginning = true;

namespace mindmaps {
// The whole-text matcher with the title as the searched text.
bool _isFlexibleMatch(const QString& title, const QString& query);
} // namespace mindmaps

// Positions in images of the suggestions for a query as typed, in list order: every mind map for an
// empty query; else the titles that match, and under Start (general search off, fromBeginning) whose
// lower-cased form also begins with the first character of the lower-cased query.
std::vector<int> mindmapSuggestions(const ImageFileList& images, const QString& query, bool generalSearch,
                                    bool fromBeginning);

// The first mind map titled exactly title, or -1.
int findMindmap(const ImageFileList& images, const QString& title);

} // namespace tolvanex
