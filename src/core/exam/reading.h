#pragma once

// The reading page's model: the window of the bank that its list holds (set around a position, grown
// at its end), the remembered position in reading_progress.json and the bookmarks in
// reading_bookmarks.json. Positions are places in the bank, counted from 0; a stored position that
// names no question of the bank in hand is never used as an index.

#include "core/exam/bankrecord.h"
#include "core/exam/examstate.h"
#include "core/exam/pendingcopy.h"
#include "core/exam/questionbank.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tolvanex {

inline const QString kReadingProgressFile = QStringLiteral("reading_progress.json");
inline const QString kReadingBookmarksFile = QStringLiteral("reading_bookmarks.json");

// [start, end) of the bank. Set around p it runs from 5 before p to 15 after it, cut to the bank; it
// then grows only at its end, 10 at a time.
class ReadingWindow {
public:
    static constexpr int kBefore = 5;
    static constexpr int kAfter = 15;
    static constexpr int kGrowth = 10;

    explicit ReadingWindow(int count = 0)
        : _count(count) {}

    int start() const { return _start; }
    int end() const { return _end; }
    int count() const { return _count; }
    bool contains(int p) const { return p >= _start && p < _end; }
    bool canGrow() const { return _end < _count; }

    // Does nothing for an empty bank.
    void setAround(int p);
    // Ten more at the end; false when the end was reached already.
    bool grow();

    // The rows of the list: the window, or the bookmarked positions inside it in ascending order.
    std::vector<int> displayed(const std::vector<int>& sortedBookmarks, bool onlyBookmarks) const;

private:
    int _count;
    int _start = 0;
    int _end = 0;
};

// Where a jump scrolls when its card is not built: 400 px a card from the window's start, less 100,
// held to the list.
int estimatedOffset(int target, int windowStart, int maxOffset);

// What the page opens with, from the stored position: the current question and whether to ask.
struct ReadingResume {
    int current = 0;
    bool prompt = false;
};
// Out of the bank (beyond its end or below 0), missing or malformed: the top, without asking.
ReadingResume resumeFrom(const std::optional<qint64>& stored, int count);

// "currentIndex" of the file: nullopt when missing, unreadable, not an object or not an integer; 0 when
// the key is absent.
std::optional<qint64> readReadingProgress(const QString& path);
// The reading progress file's content for the current question.
Json readingProgressDocument(int current, const QDateTime& now);
bool writeReadingProgress(const QString& path, int current, const QDateTime& now);

// The bookmarks: an insertion-ordered set, shown in ascending order.
class ReadingBookmarks {
public:
    const std::vector<int>& inOrder() const { return _order; }
    std::vector<int> sorted() const;
    int size() const { return static_cast<int>(_order.size()); }
    bool isEmpty() const { return _order.empty(); }
    bool contains(int p) const;
    // Adds or removes; true when p is bookmarked afterwards.
    bool toggle(int p);
    void clear() { _order.clear(); }

    // A missing or malformed file leaves the set empty. Repeats in the file count once.
    void load(const QString& path);
    // The save (editExamState): what this set added and removed since its previous save, as an edit of
    // its own, queued here and applied once to the file's list of the moment. A file that held something but
    // could not be read is first kept aside beside itself (statefile::keepAside), so its bookmarks are never
    // written over; when that fails, nothing is written. takeIn then takes the answer of the oldest save: the
    // written file (nullopt when it was not written), with the saves still on their way and what was toggled
    // since on top.
    ExamEdit queueSave(const QString& path, const QDateTime& now);
    void takeIn(const std::optional<Json>& written);
    bool saving() const { return _copy.saving(); }
    // edit and takeIn at once, under the exam state lock of path's folder, without a bank's checks.
    // False when nothing was written.
    bool save(const QString& path, const QDateTime& now);
    // Loads the file again, with this set's changes not yet saved kept on top.
    void refresh(const QString& path);

    // The drawer's rows: bookmarks naming a question of the bank whose question text or option texts
    // contain the search text (lower-cased, not trimmed), ascending.
    std::vector<int> matching(const QuestionBank& bank, const QString& search) const;

private:
    std::vector<int> _order;
    PendingCopy<std::vector<int>, examstate::mergePositions> _copy; // the file's list, the saves on their way
    QString _unreadablePath; // the loaded file, when it could not be read
};

} // namespace tolvanex
