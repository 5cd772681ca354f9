#include "core/exam/bankrecord.h"

#include "core/exam/examstate.h"
#include "core/exam/reading.h"
#include "core/storage/statefile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <mutex>
#include <unordered_set>

namespace tolvanex {

namespace {

std::optional<BankRecord> readRecord(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        const Json document = json::parse(file.readAll());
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

// Writes what a change file holds: every state file's new content, then the record, then removes the
// change file. Each write is whole, so doing it again after a stop gives the same files. False when a
// step failed or the seam stopped it; the change file then stays for the next load.
bool applyChange(const QString& folder, const Json& change, ChangeSteps& steps) {
    const QString changePath = examstate::pathOf(kBankChangeFile, folder);
    const auto files = change.find("files");
    const auto record = change.find("record");
    if (files == change.end() || !files->is_object() || record == change.end() || !record->is_object()) {
        QFile::remove(changePath); // not one of ours: there is nothing to finish
        return true;
    }
    for (const StoredPositionsFile& file : storedPositionsFiles()) {
        const auto content = files->find(json::toStd(file.fileName));
        if (content == files->end())
            continue;
        if (!steps.next() || !statefile::writeJson(examstate::pathOf(file.fileName, folder), *content))
            return false;
    }
    if (!steps.next() || !statefile::writeJson(examstate::pathOf(kBankRecordFile, folder), *record))
        return false;
    if (!steps.next())
        return false;
    QFile::remove(changePath);
    return true;
}

// A change that an earlier load began and did not end. False while it still cannot be finished.
bool finishPendingChange(const QString& folder, ChangeSteps& steps) {
    const QString changePath = examstate::pathOf(kBankChangeFile, folder);
    if (!QFileInfo::exists(changePath))
        return true;
    const std::optional<Json> change = examstate::readJsonFile(changePath);
    if (!change || !change->is_object()) {
        QFile::remove(changePath);
        return true;
    }
    return applyChange(folder, *change, steps);
}

} // namespace

BankChange reconcileStoredPositions(const QuestionBank& bank, const QString& folder,
                                    const BankChangeSeam& seam) {
    // Every exam page loads on a worker of its own: two pages opened together must not both find the
    // old record and move the same positions twice. One reconciliation at a time.
    static std::mutex reconciling;
    const std::lock_guard guard(reconciling);
    ChangeSteps steps(seam);
    if (!finishPendingChange(folder, steps))
        return BankChange::Kept; // the files still belong to the bank of the old record
    // A bank that holds no question cannot be what the positions belong to: they wait for a real one.
    if (questionBankKindError(bank))
        return BankChange::Kept;
    const QString recordPath = examstate::pathOf(kBankRecordFile, folder);
    const BankRecord current = bankRecordOf(bank);
    const std::optional<BankRecord> stored = readRecord(recordPath);
    if (stored && stored->fingerprint == current.fingerprint)
        return BankChange::Same;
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
        return BankChange::Replaced;
    applyChange(folder, change, steps);
    return BankChange::Replaced;
}

QuestionBankLoad loadExamQuestions(const QString& path, const QString& folder) {
    QuestionBankLoad load = loadQuestionBank(path);
    if (load.ok())
        reconcileStoredPositions(*load.bank, folder);
    return load;
}

} // namespace tolvanex
