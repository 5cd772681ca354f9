#include "core/exam/questionbank.h"

#include "core/common/largebuffer.h"
#include "core/common/offthreadfree.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/json/jsondom.h"
#include "core/json/jsonelements.h"
#include "core/storage/paths.h"
#include "core/text/lowercase.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tolvanex {

namespace {

bool isAsciiSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Line feeds become blanks, then white space goes from both ends (Unicode white space included).
void flattenText(std::string& s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && isAsciiSpace(static_cast<unsigned char>(s[begin])))
        ++begin;
    while (end > begin && isAsciiSpace(static_cast<unsigned char>(s[end - 1])))
        --end;
    if (begin < end &&
        (static_cast<unsigned char>(s[begin]) >= 0x80 || static_cast<unsigned char>(s[end - 1]) >= 0x80)) {
        // A non-ASCII character at an end may be white space too (no-break space, ideographic space).
        s = QString::fromUtf8(s.data() + begin, static_cast<qsizetype>(end - begin)).trimmed().toStdString();
        return;
    }
    s.erase(end);
    s.erase(0, begin);
}

void normaliseInPlace(Json& element) {
    const auto text = element.find("question_text");
    if (text != element.end() && text->is_string())
        flattenText(text->get_ref<std::string&>());
    const auto choices = element.find("choices");
    if (choices != element.end() && choices->is_object()) {
        for (auto& [key, value] : choices->items()) {
            Q_UNUSED(key);
            if (value.is_string())
                flattenText(value.get_ref<std::string&>());
        }
    }
}

[[noreturn]] void notAQuestion(const char* type) {
    throw JsonError(std::string("A question must be a JSON object, not ") + type);
}

const std::string* questionTextOf(const Json& record) {
    const auto it = record.find("question_text");
    return it != record.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

QuestionBankPtr bankOf(std::vector<Json> records) {
    auto bank = makeSharedFreedOffUiThread<QuestionBank>();
    // The question texts as the list searches them, lower case, in one buffer sized once.
    qsizetype characters = 0;
    for (const Json& record : records)
        if (const std::string* text = questionTextOf(record))
            characters += qsizetype(text->size());
    bank->searchTexts.reserve(records.size(), characters);
    for (const Json& record : records) {
        const std::string* text = questionTextOf(record);
        bank->searchTexts.appendLowerCase(text ? std::string_view(*text) : std::string_view());
    }
    bank->searchTexts.squeeze();
    bank->records = std::move(records);
    return bank;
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
        notAQuestion(element.type_name());
    normaliseInPlace(element);
    return element;
}

QuestionBankPtr makeQuestionBank(std::vector<Json> records) {
    return bankOf(std::move(records));
}

QuestionBankPtr parseQuestionBank(QByteArrayView plainJson) {
    const json::Dom dom(std::string_view(plainJson.data(), static_cast<size_t>(plainJson.size())));
    if (!json::isArray(dom.root()))
        throw JsonError(std::string("The questions file must be a JSON list, not ") + json::typeName(dom.root()));
    const json::DomArray list = json::arrayOf(dom.root());
    std::vector<Json> records;
    records.reserve(list.size());
    for (const json::DomElement element : list) {
        if (!json::isObject(element))
            notAQuestion(json::typeName(element));
        records.push_back(json::toJson(element));
        normaliseInPlace(records.back());
    }
    return bankOf(std::move(records));
}

QuestionBankPtr decodeQuestionFile(QByteArrayView fileText) {
    return parseQuestionBank(_decryptJsonBytes(fileText));
}

bool isQuestionRecord(const Json& record) {
    if (!record.is_object())
        return false;
    const auto text = record.find("question_text");
    const auto choices = record.find("choices");
    const auto correct = record.find("correct_answer");
    return text != record.end() && text->is_string() && choices != record.end() && choices->is_object() &&
           !choices->empty() && correct != record.end() && correct->is_string();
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

QString questionText(const Json& record) {
    const auto it = record.find("question_text");
    if (it == record.end() || !it->is_string())
        return QString();
    return json::toQString(it->get_ref<const std::string&>());
}

std::vector<QuestionChoice> questionChoices(const Json& record) {
    std::vector<QuestionChoice> out;
    const auto it = record.find("choices");
    if (it == record.end() || !it->is_object())
        return out;
    out.reserve(it->size());
    for (const auto& [key, value] : it->items())
        out.push_back({json::toQString(key), json::displayText(value)});
    return out;
}

std::optional<QString> correctAnswer(const Json& record) {
    const auto it = record.find("correct_answer");
    if (it == record.end() || !it->is_string())
        return std::nullopt;
    return json::toQString(it->get_ref<const std::string&>());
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
