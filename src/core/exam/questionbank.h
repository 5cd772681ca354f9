#pragma once

// The licensing-exam question bank: <documents>/duva/questions.json, an encrypted data file holding one
// JSON list of question records {"question_text", "choices" (option key -> text, in display order),
// "correct_answer"}. Records have no identifier: every exam state file names a question by its position
// in this list, counted from 0.

#include "core/exam/questionrecords.h"
#include "core/json/jsonutil.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvanex {

// What a list searches for: the typed text in lower case, as QString::toLower makes it.
class SearchNeedle {
public:
    explicit SearchNeedle(const QString& typed = QString());
    bool isEmpty() const { return _lowered.isEmpty(); }
    const QString& lowered() const { return _lowered; }

private:
    friend struct QuestionBank;
    QString _lowered;
    std::string _ascii; // the same when it is ASCII only
    bool _isAscii = true;
};

// The loaded bank, immutable once built and shared by every exam page and worker.
struct QuestionBank {
    QuestionRecords records; // normalised, in file order

    int size() const { return static_cast<int>(records.size()); }
    bool contains(int position) const { return position >= 0 && position < size(); }

    // The question text of a record as the lists search it: in lower case ("" when not a text).
    QString searchText(int position) const;
    // Whether it contains the needle (an empty needle is in every text).
    bool searchTextContains(int position, const SearchNeedle& needle) const;

    // The fingerprint of its question texts that the exam state record names (see bankRecordOf), made
    // on first use and kept. Safe from any thread.
    const QString& fingerprint() const;

private:
    mutable std::once_flag _fingerprintOnce;
    mutable QString _fingerprint;
    friend std::shared_ptr<const QuestionBank> questionBankOf(QuestionRecords records);
    // Search texts of ASCII characters only are read from the records where they are, a letter at a
    // time in lower case; the others are kept in lower case, one after the other, in one buffer.
    QString _lowered;
    std::vector<qsizetype> _loweredEnds; // per record: where its lowered text ends (none for ASCII)
    std::vector<char> _asciiText;        // per record: its text is ASCII only
};
using QuestionBankPtr = std::shared_ptr<const QuestionBank>;

// Builds a bank from records already normalised (tests, benchmarks).
QuestionBankPtr makeQuestionBank(std::vector<Json> records);
// A bank of records already read: their search texts are made here.
QuestionBankPtr questionBankOf(QuestionRecords records);

// One element of the file as the pages see it: line feeds in the question and option texts become
// blanks and both ends are trimmed; everything else stays as read. Throws JsonError when the element
// is not an object.
Json normaliseQuestion(Json element);

// The decrypted document: a JSON list whose every element is an object, read straight into the bank's
// records and normalised. Throws JsonError.
QuestionBankPtr parseQuestionBank(QByteArrayView plainJson);
// The file as stored: decrypt, parse, normalise. Throws DecryptError or JsonError. Safe on a worker.
QuestionBankPtr decodeQuestionFile(QByteArrayView fileText);

// Whether a record is a question the pages can show: a text "question_text", an object "choices" with
// at least one option and a text "correct_answer".
inline bool isQuestionRecord(const QuestionRecord& record) {
    return record.isQuestion();
}
// Whether a bank is of its kind: nullopt when it holds at least one question record, else why not (an
// empty list, or a list of something else, such as a drug data set).
std::optional<QString> questionBankKindError(const QuestionBank& bank);

// Whether downloaded bytes are a whole question bank of its kind: nullopt when they are, else why not.
std::optional<QString> checkQuestionFile(QByteArrayView fileText);

// "<documents>/duva" and "<documents>/duva/questions.json".
QString questionFolder();
QString questionFilePath();

// Reading one record without trusting it: a record lacking a field shows as empty and never fails.
inline QString questionText(const QuestionRecord& record) {
    return record.text();
}
// In the order of "choices".
inline std::vector<QuestionChoice> questionChoices(const QuestionRecord& record) {
    return record.choices();
}
// Only when it is a text.
inline std::optional<QString> correctAnswer(const QuestionRecord& record) {
    return record.correctAnswer();
}

// What the exam page's load yields.
struct QuestionBankLoad {
    QuestionBankPtr bank;     // set when the load succeeded
    bool fileMissing = false; // no duva folder, or no questions.json in it
    QString error;            // the failure as shown after "Error loading questions: "
    bool ok() const { return bank != nullptr; }
};

// Reads, decrypts, parses and normalises the stored bank. Never throws; safe on a worker.
QuestionBankLoad loadQuestionBank(const QString& path = questionFilePath());

inline const QString kQuestionsNotFound = QStringLiteral("Questions file not found.");

} // namespace tolvanex
