#include "core/exam/bankrecord.h"

#include "core/exam/examstate.h"
#include "core/exam/reading.h"
#include "core/storage/statefile.h"
#include "core/storage/statelock.h"
#include "core/storage/storewriter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <unordered_set>

namespace tolvanex {

namespace {

std::optional<BankRecord> recordFromJson(const Json& document) {
    if (!document.is_object())
        return std::nullopt;
    try {
        BankRecord record;
        record.fingerprint = json::text(document, "fingerprint");
        const Json& hashes = json::requireArray(json::member(document, "questions"), "questions");
        record.questionHashes.reserve(hashes.size());
        for (const Json& h : hashes) {
            if (!h.is_string())
                return std::nullopt;
            record.questionHashes.push_back(json::toQString(h.get_ref<const std::string&>()));
        }
        return record;
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::optional<BankRecord> readRecord(const QString& path) {
    const std::optional<Json> document = examstate::readJsonFile(path);
    return document ? recordFromJson(*document) : std::nullopt;
}

Json recordJson(const BankRecord& record);

bool writeRecord(const QString& path, const BankRecord& record) {
    return statefile::writeJson(path, recordJson(record));
}

} // namespace

BankRecord bankRecordOf(const QuestionBank& bank) {
    BankRecord record;
    record.questionHashes.reserve(bank.records.size());
    QCryptographicHash all(QCryptographicHash::Sha256);
    for (const QuestionRecord question : bank.records) {
        // 64 bits of the text's hash: enough to tell the texts of one bank apart. The texts are valid
        // UTF-8, so their bytes are the ones the shown text encodes to.
        const std::string_view text = question.textUtf8();
        const QByteArray hash = QCryptographicHash::hash(QByteArrayView(text.data(), qsizetype(text.size())),
                                                         QCryptographicHash::Sha256)
                                    .left(8);
        all.addData(hash);
        record.questionHashes.push_back(QString::fromLatin1(hash.toHex()));
    }
    record.fingerprint = QString::fromLatin1(all.result().toHex());
    return record;
}

const QString& QuestionBank::fingerprint() const {
    std::call_once(_fingerprintOnce, [this] { _fingerprint = bankRecordOf(*this).fingerprint; });
    return _fingerprint;
}

PositionMap mapPositions(const BankRecord& from, const BankRecord& to) {
    QHash<QString, std::vector<int>> places; // text hash -> its positions in the new bank, in order
    for (int p = 0; p < static_cast<int>(to.questionHashes.size()); ++p)
        places[to.questionHashes[p]].push_back(p);
    QHash<QString, int> seen; // occurrences met so far in the old bank
    PositionMap map(from.questionHashes.size(), -1);
    for (size_t p = 0; p < from.questionHashes.size(); ++p) {
        const QString& hash = from.questionHashes[p];
        const int occurrence = seen[hash]++;
        const auto it = places.constFind(hash);
        if (it != places.cend() && occurrence < static_cast<int>(it->size()))
            map[p] = (*it)[occurrence];
    }
    return map;
}

std::optional<Json> remapPositionList(const Json& content, const PositionMap& map) {
    if (!content.is_array())
        return std::nullopt;
    Json out = Json::array();
    std::unordered_set<int> kept;
    for (const Json& v : content) {
        if (!v.is_number_integer())
            return std::nullopt;
        const qint64 old = v.is_number_unsigned() ? static_cast<qint64>(v.get<quint64>()) : v.get<qint64>();
        if (old < 0 || old >= static_cast<qint64>(map.size()))
            continue; // named no question of the old bank either
        const int moved = map[static_cast<size_t>(old)];
        if (moved >= 0 && kept.insert(moved).second)
            out.push_back(moved);
    }
    return out;
}

namespace {

// reading_bookmarks.json: its "bookmarks" list moves; the rest stays.
std::optional<Json> remapBookmarks(const Json& content, const PositionMap& map) {
    if (!content.is_object() || !content.contains("bookmarks"))
        return std::nullopt;
    std::optional<Json> moved = remapPositionList(content["bookmarks"], map);
    if (!moved)
        return std::nullopt;
    Json out = content;
    out["bookmarks"] = std::move(*moved);
    return out;
}

// reading_progress.json: the current question moves with its text; where it is gone, reading starts
// at the top again.
std::optional<Json> remapProgress(const Json& content, const PositionMap& map) {
    if (!content.is_object() || !content.contains("currentIndex") ||
        !content["currentIndex"].is_number_integer())
        return std::nullopt;
    const std::optional<Json> moved = remapPositionList(Json::array({content["currentIndex"]}), map);
    Json out = content;
    out["currentIndex"] = moved && !moved->empty() ? (*moved)[0].get<int>() : 0;
    return out;
}

} // namespace

const std::vector<StoredPositionsFile>& storedPositionsFiles() {
    static const std::vector<StoredPositionsFile> files = {
        {examstate::kFlaggedFile, remapPositionList}, {examstate::kIncorrectFile, remapPositionList},
        {examstate::kMarkedFile, remapPositionList},  {kReadingBookmarksFile, remapBookmarks},
        {kReadingProgressFile, remapProgress},
    };
    return files;
}

namespace {

Json recordJson(const BankRecord& record) {
    Json hashes = Json::array();
    for (const QString& h : record.questionHashes)
        hashes.push_back(json::toStd(h));
    Json document = Json::object();
    document["fingerprint"] = json::toStd(record.fingerprint);
    document["questions"] = std::move(hashes);
    return document;
}

// Counts the steps of a change and asks the seam before each one.
class ChangeSteps {
public:
    explicit ChangeSteps(const BankChangeSeam& seam)
        : _seam(seam) {}
    bool next() { return !_seam || _seam(_step++); }

private:
    const BankChangeSeam& _seam;
    int _step = 0;
};

// Whether a document is a change file as applyChange writes it: the new record and, for state files
// that store positions only, contents of the shape of that file.
bool isChangeDocument(const Json& change) {
    if (!change.is_object() || change.size() != 2 || !change.contains("files") || !change.contains("record"))
        return false;
    const std::optional<BankRecord> record = recordFromJson(change["record"]);
    const Json& files = change["files"];
    if (!record || !files.is_object())
        return false;
    PositionMap same(record->questionHashes.size());
    for (size_t p = 0; p < same.size(); ++p)
        same[p] = static_cast<int>(p);
    for (const auto& [name, content] : files.items()) {
        const auto& known = storedPositionsFiles();
        const auto file = std::find_if(known.begin(), known.end(), [&name](const StoredPositionsFile& f) {
            return f.fileName == json::toQString(name);
        });
        if (file == known.end() || !file->remap(content, same))
            return false;
    }
    return true;
}

// Writes what a change file holds: every state file's new content, then the record, then removes the
// change file. Each state file written is taken out of the change file at once, so the change records
// what is left and a later load finishes exactly that; a stop between the two writes the same whole
// content again. False when a step failed or the seam stopped it; the change file then stays for the
// next load.
bool applyChange(const QString& folder, Json change, ChangeSteps& steps) {
    const QString changePath = examstate::pathOf(kBankChangeFile, folder);
    for (const StoredPositionsFile& file : storedPositionsFiles()) {
        Json& files = change["files"];
        const auto content = files.find(json::toStd(file.fileName));
        if (content == files.end())
            continue;
        if (!steps.next() || !statefile::writeJson(examstate::pathOf(file.fileName, folder), *content))
            return false;
        files.erase(content);
        if (!statefile::writeJson(changePath, change))
            return false;
    }
    if (!steps.next() || !statefile::writeJson(examstate::pathOf(kBankRecordFile, folder), change["record"]))
        return false;
    return steps.next() && QFile::remove(changePath);
}

// The change files that could not be read and were kept aside.
QStringList damagedChanges(const QString& folder) {
    const QFileInfo change(examstate::pathOf(kBankChangeFile, folder));
    return change.dir().entryList({change.fileName() + QStringLiteral(".unreadable*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A change file that stands at its path but cannot be opened (a folder, a file we may not read).
bool changeFileUnopenable(const QString& folder) {
    const QFileInfo change(examstate::pathOf(kBankChangeFile, folder));
    if (!change.exists() && !change.isSymLink())
        return false;
    QFile file(change.filePath());
    return !change.isFile() || !file.open(QIODevice::ReadOnly);
}

// A change file that could not be read, kept aside or (where it could not be moved) still in place:
// until someone resolves it, which files it had moved is not known.
bool damagedChangeKept(const QString& folder) {
    return !damagedChanges(folder).isEmpty() || changeFileUnopenable(folder);
}

// Ends a change that an earlier load began. False while one is still not ended: a change file that
// cannot be finished yet, one that cannot be read (kept aside here), or one kept aside before.
bool finishPendingChange(const QString& folder, ChangeSteps& steps) {
    if (damagedChangeKept(folder))
        return false;
    const QString changePath = examstate::pathOf(kBankChangeFile, folder);
    const QFileInfo there(changePath);
    if (!there.exists() && !there.isSymLink())
        return true;
    // A change file that cannot be opened (a folder, one we may not read) is as damaged as one that
    // opens to garbage: what it had moved is not known either way.
    QFile file(changePath);
    std::optional<Json> change;
    if (there.isFile() && file.open(QIODevice::ReadOnly)) {
        try {
            change = json::parse(file.readAll());
        } catch (const JsonError&) {
        }
        file.close();
    }
    if (!change || !isChangeDocument(*change)) {
        // Kept aside, or where it could not be moved left in place: either way nothing moves now.
        static_cast<void>(statefile::keepAside(changePath));
        return false;
    }
    return applyChange(folder, *change, steps);
}

bool storesPositions(const QString& fileName) {
    const auto& files = storedPositionsFiles();
    return std::any_of(files.begin(), files.end(),
                       [&fileName](const StoredPositionsFile& f) { return f.fileName == fileName; });
}

} // namespace

BankChange reconcileStoredPositions(const QuestionBank& bank, const QString& folder,
                                    const BankChangeSeam& seam) {
    // Every exam page loads on a worker of its own, and another program may load from the same folder:
    // two loads must never both find the old record and move the same positions twice.
    const examstate::ExamStateLock lock(folder);
    if (!lock.isLocked())
        return BankChange::Unfinished;
    ChangeSteps steps(seam);
    if (!finishPendingChange(folder, steps))
        return BankChange::Unfinished; // the files still belong to the bank of the old record
    // A bank that holds no question cannot be what the positions belong to: they wait for a real one.
    if (questionBankKindError(bank))
        return BankChange::Kept;
    const QString recordPath = examstate::pathOf(kBankRecordFile, folder);
    const std::optional<BankRecord> stored = readRecord(recordPath);
    if (stored && stored->fingerprint == bank.fingerprint())
        return BankChange::Same;
    const BankRecord current = bankRecordOf(bank);
    if (!stored) {
        if (steps.next())
            writeRecord(recordPath, current);
        return BankChange::FirstSeen;
    }

    const PositionMap map = mapPositions(*stored, current);
    Json files = Json::object();
    for (const StoredPositionsFile& file : storedPositionsFiles()) {
        const std::optional<Json> content = examstate::readJsonFile(examstate::pathOf(file.fileName, folder));
        if (!content)
            continue; // missing or malformed: it reads as empty anyway
        std::optional<Json> moved = file.remap(*content, map);
        if (moved && *moved != *content)
            files[json::toStd(file.fileName)] = std::move(*moved);
    }
    Json change = Json::object();
    change["record"] = recordJson(current);
    change["files"] = std::move(files);
    // Nothing is moved before the whole change is on disk: should this write fail, the next load
    // begins again from the old record and the untouched files.
    if (!steps.next() || !statefile::writeJson(examstate::pathOf(kBankChangeFile, folder), change))
        return BankChange::Unfinished;
    return applyChange(folder, change, steps) ? BankChange::Replaced : BankChange::Unfinished;
}

namespace {

// Whether a page of the bank with this fingerprint may write fileName now. Called with the lock held.
bool examWriteIsStale(const QString& fingerprint, const QString& fileName, const QString& folder) {
    if (!storesPositions(fileName))
        return false;
    // A change under way (or one that could not be read) is the one writer of positions until it
    // ends; after it, only pages of the recorded bank write them.
    if (QFileInfo::exists(examstate::pathOf(kBankChangeFile, folder)) || damagedChangeKept(folder))
        return true;
    const std::optional<BankRecord> record = readRecord(examstate::pathOf(kBankRecordFile, folder));
    return record && record->fingerprint != fingerprint;
}

ExamWrite editExamStateWaiting(const QString& fingerprint, const QString& fileName, const QString& folder,
                               const ExamEdit& edit, std::chrono::milliseconds wait) {
    const examstate::ExamStateLock lock(folder, wait);
    if (!lock.isLocked())
        return {lock.isBusy() ? StateWrite::Deferred : StateWrite::Failed, std::nullopt, lock.error()};
    if (examWriteIsStale(fingerprint, fileName, folder))
        return {StateWrite::Stale, std::nullopt, QString()};
    statefile::StateLock::runHeldHook(examstate::pathOf(examstate::kLockFile, folder));
    const QString path = examstate::pathOf(fileName, folder);
    std::optional<Json> current = examstate::readJsonFile(path);
    std::optional<Json> next = edit(current);
    if (!next)
        return {StateWrite::Written, std::move(current), QString()};
    QString error;
    if (!statefile::writeJson(path, *next, &error))
        return {StateWrite::Failed, std::nullopt, error};
    return {StateWrite::Written, std::move(next), QString()};
}

} // namespace

bool positionsShownFor(const QuestionBank& bank, const QString& folder) {
    // Without the lock: every file it looks at is replaced whole, so it reads one state or the next.
    return !examWriteIsStale(bank.fingerprint(), examstate::kFlaggedFile, folder);
}

bool examProgressDamaged(const QString& folder) {
    return damagedChangeKept(folder);
}

QString staleWriteText(const QString& folder) {
    if (damagedChangeKept(folder))
        return kNotSavedUntilAfresh;
    return QStringLiteral("Your progress was not saved: the questions file changed meanwhile. Open the "
                          "exam page again to go on.");
}

namespace {

Status startProgressAfreshFor(const BankRecord& record, const QString& folder) {
    const examstate::ExamStateLock lock(folder, statefile::kWorkerWait);
    if (!lock.isLocked())
        return Failure{lock.error()};
    // Nothing is deleted: the files the positions were in are kept aside beside their names.
    for (const StoredPositionsFile& file : storedPositionsFiles()) {
        const QString path = examstate::pathOf(file.fileName, folder);
        if (QFileInfo::exists(path)) {
            const Result<QString> aside = statefile::keepAside(path);
            if (!aside)
                return Failure{aside.error()};
        }
    }
    QString error;
    if (!statefile::writeJson(examstate::pathOf(kBankRecordFile, folder), recordJson(record), &error))
        return Failure{error};
    const QDir dir(QFileInfo(examstate::pathOf(kBankChangeFile, folder)).path());
    // Each damaged change file under a name of its own: the ones kept aside, and one that could not
    // be opened and stands at its path still.
    QList<std::pair<QString, QString>> moves; // from, to
    for (const QString& damaged : damagedChanges(folder))
        moves.append(
            {damaged, QString(damaged).replace(QStringLiteral(".unreadable"), QStringLiteral(".damaged"))});
    if (changeFileUnopenable(folder))
        moves.append({kBankChangeFile, kBankChangeFile + QStringLiteral(".damaged")});
    for (const auto& [from, to] : moves) {
        QString kept = to;
        for (int n = 2; QFileInfo::exists(dir.filePath(kept)) || QFileInfo(dir.filePath(kept)).isSymLink();
             ++n)
            kept = to + QStringLiteral("-%1").arg(n);
        if (!QDir(dir).rename(from, kept))
            return Failure{QStringLiteral("Cannot move %1 aside").arg(dir.filePath(from))};
    }
    return {};
}

} // namespace

Status startProgressAfresh(const QuestionBank& bank, const QString& folder) {
    return startProgressAfreshFor(bankRecordOf(bank), folder);
}

StateWrite writeExamState(const QuestionBank& bank, const QString& fileName, const QString& folder,
                          const std::function<bool(const QString& path)>& write) {
    const examstate::ExamStateLock lock(folder);
    if (!lock.isLocked())
        return StateWrite::Failed;
    if (examWriteIsStale(bank.fingerprint(), fileName, folder))
        return StateWrite::Stale;
    return write(examstate::pathOf(fileName, folder)) ? StateWrite::Written : StateWrite::Failed;
}

namespace {

QString examLockPath(const QString& folder) {
    return examstate::pathOf(examstate::kLockFile, folder);
}

} // namespace

StateWrite editExamState(const QuestionBank& bank, const QString& fileName, const QString& folder,
                         const ExamEdit& edit, QObject* context, std::function<void(const ExamWrite&)> done) {
    const QString fingerprint = bank.fingerprint();
    if (!statefile::onUiThread()) {
        ExamWrite now = editExamStateWaiting(fingerprint, fileName, folder, edit, statefile::kWorkerWait);
        if (now.outcome == StateWrite::Deferred)
            now.outcome = StateWrite::Failed;
        if (done)
            done(now);
        return now.outcome;
    }
    // The UI thread only queues: the exam store's writer waits for the lock, reads and writes.
    QPointer<QObject> answerTo(context);
    const bool hasContext = context != nullptr;
    statefile::queueOnStoreWriter(examLockPath(folder), [=] {
        ExamWrite later = editExamStateWaiting(fingerprint, fileName, folder, edit, statefile::kWorkerWait);
        if (later.outcome == StateWrite::Deferred)
            later.outcome = StateWrite::Failed;
        if (!done)
            return;
        statefile::answerWhileThere(hasContext ? answerTo : QPointer<QObject>(QCoreApplication::instance()),
                                    [done, later] { done(later); });
    });
    return StateWrite::Deferred;
}

void queueProgressAfresh(const QuestionBank& bank, const QString& folder, QObject* context,
                         std::function<void(const Status&)> done) {
    const BankRecord record = bankRecordOf(bank);
    QPointer<QObject> answerTo(context);
    statefile::queueOnStoreWriter(examLockPath(folder), [record, folder, answerTo, done] {
        const Status fresh = startProgressAfreshFor(record, folder);
        if (done)
            statefile::answerWhileThere(answerTo, [done, fresh] { done(fresh); });
    });
}

std::vector<int> positionsOf(const std::optional<Json>& content) {
    std::vector<int> out;
    if (!content || !content->is_array())
        return out;
    for (const Json& v : *content)
        if (v.is_number_integer())
            out.push_back(v.get<int>());
    return out;
}

ExamEdit positionsEdit(std::vector<int> base, std::vector<int> mine) {
    return [base = std::move(base),
            mine = std::move(mine)](const std::optional<Json>& current) -> std::optional<Json> {
        Json list = Json::array();
        for (int p : examstate::mergePositions(base, mine, positionsOf(current)))
            list.push_back(p);
        return list;
    };
}

ExamEdit statsEdit(Json base, Json mine) {
    return [base = std::move(base),
            mine = std::move(mine)](const std::optional<Json>& current) -> std::optional<Json> {
        return examstate::mergeStats(base, mine, current && current->is_object() ? *current : Json::object());
    };
}

QuestionBankLoad loadExamQuestions(const QString& path, const QString& folder) {
    QuestionBankLoad load = loadQuestionBank(path);
    if (load.ok()) {
        load.bank->fingerprint(); // made here, off the UI thread, for the pages' writes
        reconcileStoredPositions(*load.bank, folder);
    }
    return load;
}

} // namespace tolvanex
