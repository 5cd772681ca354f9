#pragma once

// The exam state files name questions by their position in the bank, so a replaced bank would silently
// point them at other questions. Beside them we keep exam_bank.json: a fingerprint of the bank they refer
// to and a short hash of each of its question texts. When a different bank is loaded, each stored
// position moves to the same question (same text) in the new bank, and positions whose question is gone
// are dropped; the state files keep their formats.
//
// A change is crash-safe: the moved contents of every file and the new record are first written as one
// change file (exam_bank_change.json); then each state file is replaced, then the record, and last the
// change file is removed. Whatever stops the work, the next load finds the change file and writes the
// same contents again, so the record never names the new bank while a file still names the old one.
// A change file that cannot be read as one is kept aside (exam_bank_change.json.unreadable), and while
// such a file lies there no change moves anything: what it had moved already is not known, and moving
// from the old record again would move those files twice.
//
// The pages write the state files through writeExamState only: a page still open on a bank that is no
// longer the recorded one drops its write rather than put old positions over moved ones. Bank changes
// and writes hold the folder's ExamStateLock, so that two programs on one documents folder never both
// move the files.

#include "core/base/result.h"
#include "core/exam/questionbank.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tolvanex {

// Old position -> new position, -1 where the question is gone.
using PositionMap = std::vector<int>;

struct BankRecord {
    QString fingerprint;
    std::vector<QString> questionHashes; // one per position
};

// The record of a bank: a hash of each question text and a fingerprint over all of them.
BankRecord bankRecordOf(const QuestionBank& bank);

// The map between two records. A text found k times in the old bank moves its k-th occurrence to the
// k-th occurrence in the new bank.
PositionMap mapPositions(const BankRecord& from, const BankRecord& to);

// A state file that stores positions, and how its content changes under a map (nullopt: leave the file).
struct StoredPositionsFile {
    QString fileName;
    std::function<std::optional<Json>(const Json& content, const PositionMap& map)> remap;
};

// Every exam state file that stores positions.
const std::vector<StoredPositionsFile>& storedPositionsFiles();

// A JSON list of positions under a map: moved, gone ones dropped, repeats dropped. nullopt when the
// content is not a list of integers.
std::optional<Json> remapPositionList(const Json& content, const PositionMap& map);

inline const QString kBankRecordFile = QStringLiteral("exam_bank.json");
inline const QString kBankChangeFile = QStringLiteral("exam_bank_change.json");

enum class BankChange {
    Same,       // the state files already refer to this bank
    FirstSeen,  // no readable record: the state files are taken to refer to this bank
    Replaced,   // another bank: the stored positions were carried over
    Kept,       // an empty bank, or one that holds no question: nothing is moved or recorded
    Unfinished, // a change could not be made or ended (a failed write, the lock not had, a damaged change
                // file kept aside): the record still names the bank the files belonged to before
};

// Called before each step of a bank change that writes or removes a file, with the step's number from
// 0; returning false stops the change right there, the way a crash would. Tests only.
using BankChangeSeam = std::function<bool(int step)>;

// Brings the state files in folder (empty: the documents folder) in line with bank and records it,
// after finishing a change that an earlier load left half-done. Safe on a worker.
BankChange reconcileStoredPositions(const QuestionBank& bank, const QString& folder = QString(),
                                    const BankChangeSeam& seam = {});

// Whether the pages of bank may show the stored positions (flags, marks, wrong answers, bookmarks,
// the reading position): no change of bank is under way or damaged, and the record names this bank
// (or there is none). A position is never shown against a bank it was not written for.
bool positionsShownFor(const QuestionBank& bank, const QString& folder = QString());

// Whether a change of bank was cut short and its change file cannot be read: which stored positions
// had moved is not known, and none is shown until the user starts the bank's progress afresh.
bool examProgressDamaged(const QString& folder = QString());
inline const QString kProgressDamagedTitle = QStringLiteral("Exam Progress Not Shown");
inline const QString kProgressDamagedText = QStringLiteral(
    "Moving your exam progress to the new questions file was cut short, and the record of the move cannot "
    "be read. Your flags, marks, wrong answers, bookmarks and reading position are hidden, since they may "
    "point at other questions.\n\nStart this bank's progress afresh? The old files are kept beside the "
    "new ones.");
inline const QString kNotSavedUntilAfresh =
    QStringLiteral("Your exam progress is not saved until you start it afresh");

// What a page tells the user of a write refused as Stale (below): never dropped without a word.
QString staleWriteText(const QString& folder = QString());

// Starts the progress of bank afresh: every state file that stores positions is kept aside, the record
// names bank and the damaged change file (kept aside, or one at its path that cannot be opened) is kept
// under another name. The counts stay. Waits for the exam state lock on the calling thread.
Status startProgressAfresh(const QuestionBank& bank, const QString& folder = QString());
// The same on the exam store's writer, after the changes queued before it; done gets the answer on
// context's thread (dropped when context is gone). For the UI thread, which never waits for the lock.
void queueProgressAfresh(const QuestionBank& bank, const QString& folder, QObject* context,
                         std::function<void(const Status&)> done);

enum class StateWrite {
    Written,
    Deferred, // queued on the exam store's writer (a call on the UI thread): the answer comes later
    Failed,   // the write failed or the lock was not had: the file is as it was
    Stale,    // the file stores positions and the record names another bank (or a change is under way)
};

// Writes a state file of folder for a page that holds bank: write(path) does the writing, under the
// folder's ExamStateLock. A file that stores positions is written only while no change file is there and
// the record names bank or there is none; statistics files are written whatever the bank.
StateWrite writeExamState(const QuestionBank& bank, const QString& fileName, const QString& folder,
                          const std::function<bool(const QString& path)>& write);

// What the exam pages tell the user when a change of their progress could not be saved (4 s, as the
// exam pages' other notices), followed by the reason.
inline const QString kSaveFailedPrefix = QStringLiteral("Your progress could not be saved: ");
inline constexpr int kExamMessageMs = 4000;

// A change of one exam state file: its current JSON (nullopt when missing or unreadable) to what is to
// be written (nullopt: leave the file). May run on a worker: it captures copies only.
using ExamEdit = std::function<std::optional<Json>(const std::optional<Json>& current)>;
struct ExamWrite {
    StateWrite outcome = StateWrite::Failed;
    std::optional<Json> content; // the file's content afterwards (Written)
    QString error;               // why it failed
};

// Applies edit to the file's current content under the folder's ExamStateLock, with the rules of
// writeExamState, so that two pages or two programs never lose each other's change. On the UI thread
// the change is queued on the exam store's writer (storewriter.h), after every change queued there
// before, and done gets the write's own answer on context's thread (returns Deferred; dropped when
// context is gone); on another thread it is made there and done is called at once.
StateWrite editExamState(const QuestionBank& bank, const QString& fileName, const QString& folder,
                         const ExamEdit& edit, QObject* context, std::function<void(const ExamWrite&)> done);

// The edits of a page that holds a copy of a file: what it changed from base to mine, applied to the
// file's current content (examstate::mergePositions, mergeStats). base is what the page held when it
// queued its previous change (PendingCopy::shown), so each edit carries one change, once.
ExamEdit positionsEdit(std::vector<int> base, std::vector<int> mine);
ExamEdit statsEdit(Json base, Json mine);
// The positions of a written list (empty when it is not one).
std::vector<int> positionsOf(const std::optional<Json>& content);

// The exam page's load on its worker: the stored bank, and the state files brought in line with it
// before any page reads them.
QuestionBankLoad loadExamQuestions(const QString& path = questionFilePath(),
                                   const QString& folder = QString());

} // namespace tolvanex
