/*
 * Turns the encrypted question file into a shared bank and prepares what the list searches read.
 * Bytes go through decryption and parsing into QuestionRecords, and questionBankOf then makes one
 * search entry per record. A text of ASCII only is compared in place, while the others are lowered
 * once into a common buffer that is cut by end offsets. checkQuestionFile decrypts the same way
 * but only counts elements, so bytes can be judged without building a bank.
 */
#include "core/exam/questionbank.h"

#include "core/base/largebuffer.h"
#include "core/base/offthreadfree.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/json/jsonelements.h"
#include "core/storage/paths.h"
#include "core/text/lowercase.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tolvanex {

namespace {

// Touches only values that are strings; a missing field or one of another type stays as it is, so
// a malformed record does not fail here.
void normaliseInPlace(Json& element) {
    const auto flatten = [](std::string& text) {
        std::string shown;
        appendShownText(shown, text);
        text = std::move(shown);
    };
    const auto text = element.find("question_text");
    if (text != element.end() && text->is_string())
        flatten(text->get_ref<std::string&>());
    const auto choices = element.find("choices");
    if (choices != element.end() && choices->is_object()) {
        for (auto& [key, value] : choices->items()) {
            Q_UNUSED(key);
            if (value.is_string())
                flatten(value.get_ref<std::string&>());
        }
    }
}

bool isAscii(std::string_view s) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // as ASCII.
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// Whether text, in lower case, contains needle (in lower case already, not empty); both ASCII.
bool asciiLowerContains(std::string_view text, std::string_view needle) {
    // Must come before the subtraction below, which would wrap around for a needle longer than the
    // text.
    if (needle.size() > text.size())
        return false;
    const char first = needle.front();
    const char firstUpper = first >= 'a' && first <= 'z' ? char(first - ('a' - 'A')) : first;
    // The last start at which the needle still fits. For "The Duty" and "duty" it is 8 - 4 = 4,
    // the very place where 'D' equals firstUpper and the inner loop confirms the rest.
    const size_t last = text.size() - needle.size();
    for (size_t i = 0; i <= last; ++i) {
        if (text[i] != first && text[i] != firstUpper)
            continue;
        size_t j = 1;
        while (j < needle.size() && asciiLower(text[i + j]) == needle[j])
            ++j;
        if (j == needle.size())
            return true;
    }
    return false;
}

} // namespace

SearchNeedle::SearchNeedle(const QString& typed)
    : _lowered(typed.toLower()) {
    // The test runs on the lowered form. One character outside ASCII empties _ascii, and searches
    // then rely on _lowered alone.
    for (const QChar c : std::as_const(_lowered)) {
        if (c.unicode() >= 0x80) {
            _isAscii = false;
            _ascii.clear();
            return;
        }
        _ascii.push_back(char(c.unicode()));
    }
}

// The position must be inside the bank; it is used as an index without a check.
QString QuestionBank::searchText(int position) const {
    const auto p = static_cast<size_t>(position);
    if (_asciiText[p]) {
        QString text = records[p].text();
        for (QChar& c : text)
            c = QChar(asciiLower(char(c.unicode())));
        return text;
    }
    // A record's slice begins where the previous one ended. Lowered lengths of 10, none (an ASCII
    // text) and 7 give the ends 10, 10 and 17, so record 2 reads units 10 to 17.
    const qsizetype begin = p == 0 ? 0 : _loweredEnds[p - 1];
    return _lowered.mid(begin, _loweredEnds[p] - begin);
}

bool QuestionBank::searchTextContains(int position, const SearchNeedle& needle) const {
    if (needle.isEmpty())
        return true;
    const auto p = static_cast<size_t>(position);
    if (_asciiText[p]) // its lower case is ASCII: only an ASCII needle can be in it
        return needle._isAscii && asciiLowerContains(records[p].textUtf8(), needle._ascii);
    const qsizetype begin = p == 0 ? 0 : _loweredEnds[p - 1];
    // Searches through a view, so no text is copied for each record of a search.
    return QStringView(_lowered).mid(begin, _loweredEnds[p] - begin).contains(needle._lowered);
}

Json normaliseQuestion(Json element) {
    if (!element.is_object())
        throw JsonError(std::string("A question must be a JSON object, not ") + element.type_name());
    normaliseInPlace(element);
    return element;
}

QuestionBankPtr makeQuestionBank(std::vector<Json> records) {
    return questionBankOf(QuestionRecords::fromJson(records));
}

QuestionBankPtr questionBankOf(QuestionRecords records) {
    auto bank = makeSharedFreedOffUiThread<QuestionBank>();
    bank->_asciiText.reserve(records.size());
    bank->_loweredEnds.reserve(records.size());
    for (const QuestionRecord record : records) {
        const std::string_view text = record.textUtf8();
        const bool ascii = isAscii(text);
        bank->_asciiText.push_back(ascii);
        if (!ascii)
            appendLowerCase(bank->_lowered, text);
        // Pushed for ASCII records too, repeating the previous end, so that the vector stays
        // indexed by position and the next slice starts right.
        bank->_loweredEnds.push_back(bank->_lowered.size());
    }
    // The loop above reads from records, so they move into the bank only after it.
    bank->records = std::move(records);
    return bank;
}

QuestionBankPtr parseQuestionBank(QByteArrayView plainJson) {
    return questionBankOf(
        QuestionRecords::parse(std::string_view(plainJson.data(), static_cast<size_t>(plainJson.size()))));
}

QuestionBankPtr decodeQuestionFile(QByteArrayView fileText) {
    return parseQuestionBank(_decryptJsonBytes(fileText));
}

namespace {

// Shared by the loaded bank and the check of raw bytes, so both give the same verdict and wording.
// The empty list is tested first because it has no questions either and would otherwise get the
// second message.
std::optional<QString> kindError(qsizetype elements, qsizetype questions) {
    if (elements == 0)
        return QStringLiteral("The questions file holds no questions");
    if (questions == 0)
        return QStringLiteral("The questions file holds no question records");
    return std::nullopt;
}

} // namespace

std::optional<QString> questionBankKindError(const QuestionBank& bank) {
    return kindError(bank.size(), std::count_if(bank.records.begin(), bank.records.end(), isQuestionRecord));
}

std::optional<QString> checkQuestionFile(QByteArrayView fileText) {
    try {
        // One question at a time: the plain text is the only copy of the bank held while checking.
        const QByteArray plain = _decryptJsonBytes(fileText);
        qsizetype elements = 0;
        qsizetype questions = 0;
        json::forEachElement(std::string_view(plain.constData(), static_cast<size_t>(plain.size())),
                             json::Container::List, "The questions file",
                             [&](const std::string*, const Json& element) {
                                 // An element that is not an object ends the walk and refuses the
                                 // whole file through the catch below. An object that is no
                                 // question is merely not counted: two such objects beside one
                                 // question still pass.
                                 if (!element.is_object())
                                     throw JsonError(std::string("A question must be a JSON object, not ") +
                                                     element.type_name());
                                 ++elements;
                                 if (isQuestionRecord(element))
                                     ++questions;
                             });
        return kindError(elements, questions);
    } catch (const DecryptError& e) {
        return e.message();
    } catch (const JsonError& e) {
        return e.message();
    }
}

QString questionFolder() {
    return Paths::inDocuments(QStringLiteral("duva"));
}

QString questionFilePath() {
    return questionFolder() + QStringLiteral("/questions.json");
}

QuestionBankLoad loadQuestionBank(const QString& path) {
    QuestionBankLoad load;
    // Also true for a folder of that name. Setting fileMissing lets a caller tell this case from a
    // file that exists but cannot be read.
    if (!QFileInfo(path).isFile()) {
        load.fileMissing = true;
        load.error = QStringLiteral("Exception: ") + kQuestionsNotFound;
        return load;
    }
    try {
        // The temporary returned by readLargeDataFile lives until the end of this statement, so
        // its bytes last for the whole parse.
        load.bank = parseQuestionBank(readLargeDataFile(path).bytes());
    } catch (const DecryptError& e) {
        // On a failure bank is still null, so ok() is false and error holds the reason.
        load.error = e.message();
    } catch (const std::exception& e) {
        load.error = QString::fromUtf8(e.what());
    }
    return load;
}

} // namespace tolvanex
