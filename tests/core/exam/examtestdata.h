#pragma once

// Helpers of the exam tests: small banks, a scripted random source and a clock driven by hand.

#include "core/exam/questionbank.h"
#include "core/exam/quizclock.h"
#include "core/json/jsonutil.h"
#include "core/storage/statefile.h"
#include "drugtestdata.h"
#include "testenv.h"

#include <QFile>
#include <QTest>
#include <deque>
#include <random>

namespace tolvanex::examtest {

using testdata::encipher;

// Question i reads "Question <i>", options "A" to "D", correct "A".
inline Json question(const std::string& text, const std::string& correct = "A") {
    return {{"question_text", text},
            {"choices", {{"A", "first"}, {"B", "second"}, {"C", "third"}, {"D", "fourth"}}},
            {"correct_answer", correct}};
}

inline QuestionBankPtr bankOf(int n) {
    std::vector<Json> records;
    for (int i = 0; i < n; ++i)
        records.push_back(question("Question " + std::to_string(i)));
    return makeQuestionBank(std::move(records));
}

inline QuestionBankPtr bankOfTexts(const std::vector<std::string>& texts) {
    std::vector<Json> records;
    for (const auto& t : texts)
        records.push_back(question(t));
    return makeQuestionBank(std::move(records));
}

// Draws come from a script while it lasts, then from a seeded generator.
class ScriptedRandom : public QuizRandom {
public:
    explicit ScriptedRandom(std::vector<int> script = {}, unsigned seed = 7)
        : _script(script.begin(), script.end())
        , _engine(seed) {}
    int bounded(int n) override {
        ++draws;
        if (!_script.empty()) {
            const int v = _script.front();
            _script.pop_front();
            return v % n;
        }
        return std::uniform_int_distribution<int>(0, n - 1)(_engine);
    }
    int draws = 0;

private:
    std::deque<int> _script;
    std::mt19937 _engine;
};

class ManualClock : public QuizClock {
public:
    QDateTime now() const override { return time; }
    void startCountdown() override {
        countdownRunning = true;
        ++countdownStarts;
    }
    void stopCountdown() override { countdownRunning = false; }
    void startBreak(int ms) override {
        breakRunning = true;
        breakMs = ms;
    }
    void stopBreak() override { breakRunning = false; }

    QDateTime time = QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9, 123));
    bool countdownRunning = false;
    int countdownStarts = 0;
    bool breakRunning = false;
    int breakMs = 0;
};

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QVERIFY(statefile::write(path, bytes));
}

// JSON compared as its compact text, so a failure shows both documents.
inline QByteArray dumped(const Json& value) {
    return json::dump(value);
}

inline QByteArray readFile(const QString& path) {
    settleWrites();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace tolvanex::examtest
