#include "core/exam/questionbank.h"

#include "core/common/largebuffer.h"
#include "core/common/offthreadfree.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/json/jsonelements.h"
#include "core/storage/paths.h"
#include "core/text/lowercase.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tolvanex {

namespace {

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

} // namespace

void TextColumn::appendLowerCase(std::string_view utf8) {
    tolvanex::appendLowerCase(_text, utf8);
    _ends.push_back(_text.size());
}

void TextColumn::reserve(size_t count, qsizetype characters) {
    _ends.reserve(count);
    _text.reserve(characters);
}

void TextColumn::squeeze() {
    _text.squeeze();
}

QStringView TextColumn::operator[](size_t i) const {
    const qsizetype begin = i == 0 ? 0 : _ends[i - 1];
    return QStringView(_text).mid(begin, _ends[i] - begin);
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
    // The question texts as the list searches them, lower case, in one buffer sized once.
    bank->searchTexts.reserve(records.size(), qsizetype(records.textBytes()));
    for (const QuestionRecord record : records)
        bank->searchTexts.appendLowerCase(record.textUtf8());
    bank->searchTexts.squeeze();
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
    if (!QFileInfo(path).isFile()) {
        load.fileMissing = true;
        load.error = QStringLiteral("Exception: ") + kQuestionsNotFound;
        return load;
    }
    try {
        load.bank = parseQuestionBank(readLargeDataFile(path).bytes());
    } catch (const DecryptError& e) {
        load.error = e.message();
    } catch (const std::exception& e) {
        load.error = QString::fromUtf8(e.what());
    }
    return load;
}

} // namespace tolvanex
