/*
 * Keeps the reading page's window of positions, its remembered position and its bookmarks, and
 * moves the last two to and from their JSON files. Bookmark changes stay in memory until queueSave
 * turns them into an edit, which is later applied to whatever the file then holds; takeIn must
 * follow with the result. The set and its pending copy therefore move together: whenever the copy
 * changes, changes not yet saved are rebased on top. Input that cannot be read becomes nullopt,
 * kept distinct from an empty list so that a damaged file is not mistaken for one without
 * bookmarks.
 */
#include "core/exam/reading.h"

#include "core/exam/examstate.h"
#include "core/exam/quizstats.h"
#include "core/storage/statefile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace tolvanex {

namespace {

std::optional<qint64> integerValue(const Json& v) {
    if (!v.is_number_integer())
        return std::nullopt;
    // An unsigned value above the signed range is held to its maximum instead of wrapping to a
    // negative number, so it still fails the range checks of the callers.
    if (v.is_number_unsigned()) {
        const quint64 u = v.get<quint64>();
        return u > static_cast<quint64>(std::numeric_limits<qint64>::max())
                   ? std::numeric_limits<qint64>::max()
                   : static_cast<qint64>(u);
    }
    return v.get<qint64>();
}

// The positions of a bookmarks file in file order, repeats once; nothing when the text is not such a
// file (not JSON, not an object, "bookmarks" not a list, an entry that is not an integer of int's
// range). An object without "bookmarks" holds none.
std::optional<std::vector<int>> bookmarksOf(const Json& document) {
    if (!document.is_object())
        return std::nullopt;
    std::vector<int> loaded;
    const auto it = document.find("bookmarks");
    if (it == document.end())
        return loaded;
    if (!it->is_array())
        return std::nullopt;
    for (const Json& v : *it) {
        const std::optional<qint64> p = integerValue(v);
        // The range is tested in 64 bits before the casts below narrow the value; one bad entry
        // rejects the whole list rather than being skipped.
        if (!p || *p < std::numeric_limits<int>::min() || *p > std::numeric_limits<int>::max())
            return std::nullopt;
        // Searching the list itself keeps first-seen order: 7, 3, 7 loads as 7, 3.
        if (std::find(loaded.begin(), loaded.end(), static_cast<int>(*p)) == loaded.end())
            loaded.push_back(static_cast<int>(*p));
    }
    return loaded;
}

std::optional<std::vector<int>> parseBookmarks(const QByteArray& text) {
    // A syntax error gets the same answer as a wrong shape, so callers have one failure to handle.
    try {
        return bookmarksOf(json::parse(text));
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

} // namespace

void ReadingWindow::setAround(int p) {
    // With a count of 0 the upper bound below would be -1, under the lower bound, which std::clamp
    // does not allow.
    if (_count <= 0)
        return;
    // In a bank of 100, p = 50 gives [45, 66), p = 2 gives [0, 18) and p = 98 gives [93, 100). A p
    // beyond the bank still leaves the last question in the window.
    _start = std::clamp(p - kBefore, 0, _count - 1);
    _end = std::clamp(p + kAfter + 1, 0, _count);
}

bool ReadingWindow::grow() {
    if (!canGrow())
        return false;
    _end = std::min(_end + kGrowth, _count);
    return true;
}

std::vector<int> ReadingWindow::displayed(const std::vector<int>& sortedBookmarks, bool onlyBookmarks) const {
    std::vector<int> rows;
    if (onlyBookmarks) {
        for (int p : sortedBookmarks) {
            if (contains(p) && p < _count)
                rows.push_back(p);
        }
        return rows;
    }
    if (_start >= _count)
        return rows;
    rows.reserve(static_cast<size_t>(std::max(0, _end - _start)));
    for (int p = _start; p < _end; ++p)
        rows.push_back(p);
    return rows;
}

int estimatedOffset(int target, int windowStart, int maxOffset) {
    // Target 12 in a window starting at 5 gives 7 * 400 - 100 = 2700; the first card would give
    // -100 and is held to 0. The product is taken in 64 bits so that it cannot overflow before the
    // clamp.
    const qint64 offset = static_cast<qint64>(target - windowStart) * 400 - 100;
    return static_cast<int>(std::clamp<qint64>(offset, 0, std::max(0, maxOffset)));
}

ReadingResume resumeFrom(const std::optional<qint64>& stored, int count) {
    // The comparison is made before narrowing to int. With an empty bank any stored position is
    // out of range; a stored 0 is valid but does not prompt, since the page opens there anyway.
    if (!stored || *stored < 0 || *stored >= count)
        return {};
    return {static_cast<int>(*stored), *stored > 0};
}

std::optional<qint64> readReadingProgress(const QString& path) {
    const std::optional<Json> document = examstate::readJsonFile(path);
    if (!document || !document->is_object())
        return std::nullopt;
    const auto it = document->find("currentIndex");
    if (it == document->end())
        return 0;
    return integerValue(*it);
}

Json readingProgressDocument(int current, const QDateTime& now) {
    Json document = Json::object();
    document["currentIndex"] = current;
    document["lastSaved"] = json::toStd(sessionTime(now));
    return document;
}

bool writeReadingProgress(const QString& path, int current, const QDateTime& now) {
    return statefile::writeJson(path, readingProgressDocument(current, now));
}

std::vector<int> ReadingBookmarks::sorted() const {
    // Sorts a copy, because _order keeps the insertion order that is handed to the saves.
    std::vector<int> out = _order;
    std::sort(out.begin(), out.end());
    return out;
}

bool ReadingBookmarks::contains(int p) const {
    return std::find(_order.begin(), _order.end(), p) != _order.end();
}

// A position removed and added again moves to the end: toggling 4 twice turns 4, 9 into 9, 4.
bool ReadingBookmarks::toggle(int p) {
    const auto it = std::find(_order.begin(), _order.end(), p);
    if (it != _order.end()) {
        _order.erase(it);
        return false;
    }
    _order.push_back(p);
    return true;
}

void ReadingBookmarks::load(const QString& path) {
    // Everything is reset before the file is looked at, so each early return leaves an empty set.
    // This also drops changes not yet saved; refresh is the call that keeps them.
    _order.clear();
    _unreadablePath.clear();
    _copy = {};
    QFile file(path);
    if (!file.exists())
        return;
    std::optional<std::vector<int>> loaded;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.readAll();
        if (text.trimmed().isEmpty())
            return; // nothing in it to lose: the next save simply replaces it
        loaded = parseBookmarks(text);
    }
    if (!loaded) {
        _unreadablePath = path; // reads as empty; the next save keeps it aside first
        return;
    }
    _order = std::move(*loaded);
    // The copy starts from the same list as the set, giving refresh something to compare the file
    // with.
    _copy.takeFile(_order);
}

void ReadingBookmarks::refresh(const QString& path) {
    // What other pages and programs saved since, with this page's saves on their way and its changes
    // not yet saved on top.
    QFile file(path);
    std::optional<std::vector<int>> stored;
    // A missing file counts as an empty list, while one that fails to open or parse leaves stored
    // unset.
    if (!file.exists())
        stored.emplace();
    else if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.readAll();
        stored = text.trimmed().isEmpty() ? std::vector<int>{} : parseBookmarks(text);
    }
    if (!stored || *stored == _copy.file())
        return; // unchanged, or nothing readable to take in: the page keeps what it shows
    _unreadablePath.clear();
    // Must be read before takeFile changes the copy: what differs between this list and _order is
    // the page's unsaved change. If 1, 2 was shown, 5 was toggled on and the file now holds 1, 2,
    // 8, the page ends up with 1, 2, 5 and 8.
    const std::vector<int> before = _copy.shown();
    _copy.takeFile(std::move(*stored));
    _order = _copy.rebase(before, _order, _copy.shown());
}

ExamEdit ReadingBookmarks::queueSave(const QString& path, const QDateTime& now) {
    const auto change = _copy.queue(_order);
    // The edit captures values and not this, so it can run later while the set goes on changing.
    // The time stamp is that of the queueing, not of the write.
    return [path, seen = change.base, mine = change.mine, stamp = json::toStd(sessionTime(now))](
               const std::optional<Json>& current) -> std::optional<Json> {
        std::optional<std::vector<int>> stored;
        if (current)
            stored = bookmarksOf(*current);
        // A failed read yields "x", which is not blank, so such a file goes on to be kept aside
        // instead of passing for an empty one.
        if (!stored && QFileInfo(path).isFile() && statefile::read(path).value_or("x").trimmed().isEmpty())
            stored.emplace(); // an empty file holds no bookmarks, as for every store
        if (!stored && QFileInfo::exists(path)) {
            // The bookmarks of a file that cannot be read are never written over: kept aside first,
            // and when that fails nothing is written.
            if (!statefile::keepAside(path))
                return std::nullopt;
            stored.emplace();
        }
        // The list last seen, this page's list and the file's list of the moment are merged, so
        // additions saved by others in between are not lost. A missing file arrives here without a
        // list and counts as empty.
        const std::vector<int> merged =
            examstate::mergePositions(seen, mine, stored.value_or(std::vector<int>{}));
        Json list = Json::array();
        for (int p : merged)
            list.push_back(p);
        Json document = Json::object();
        document["bookmarks"] = std::move(list);
        document["lastUpdated"] = stamp;
        return document;
    };
}

void ReadingBookmarks::takeIn(const std::optional<Json>& written) {
    std::optional<std::vector<int>> stored = written ? bookmarksOf(*written) : std::nullopt;
    if (stored)
        _unreadablePath.clear();
    // As in refresh, the shown list is taken before the copy changes, or toggles made while the
    // save was running could not be told apart.
    const std::vector<int> before = _copy.shown();
    _copy.answered(std::move(stored));
    _order = _copy.rebase(before, _order, _copy.shown()); // with what was toggled meanwhile
}

bool ReadingBookmarks::save(const QString& path, const QDateTime& now) {
    // Held from before the read until after the write, so no other holder of the lock can change
    // the file in between. Without the lock nothing is queued and the changes stay unsaved in the
    // set.
    const examstate::ExamStateLock lock(QFileInfo(path).path(), statefile::kWorkerWait);
    if (!lock.isLocked())
        return false;
    const ExamEdit edit = queueSave(path, now);
    const std::optional<Json> next = edit(examstate::readJsonFile(path));
    const bool written = next && statefile::writeJson(path, *next);
    // Called after a failure too, because the save queued above needs its answer.
    takeIn(written ? next : std::nullopt);
    return written;
}

std::vector<int> ReadingBookmarks::matching(const QuestionBank& bank, const QString& search) const {
    const SearchNeedle needle(search);
    std::vector<int> out;
    for (int p : sorted()) {
        if (!bank.contains(p))
            continue; // names no question of this bank
        // The question text is tried first and the options only when it does not match; continue
        // and break keep a position from being listed twice.
        if (bank.searchTextContains(p, needle)) {
            out.push_back(p);
            continue;
        }
        for (const QuestionChoice& c : questionChoices(bank.records[static_cast<size_t>(p)])) {
            if (c.text.toLower().contains(needle.lowered())) {
                out.push_back(p);
                break;
            }
        }
    }
    return out;
}

} // namespace tolvanex
