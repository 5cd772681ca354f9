#pragma once

// The set writes of the custom-set tests, with their answer: at once in these tests, where no other
// writer holds a set's lock.

#include "core/drugs/customsets.h"

#include <QObject>
#include <QTest>
#include <optional>

namespace tolvanex::testdata {

inline Result<QString> answerOf(const std::function<void(customsets::SetAnswer)>& write) {
    std::optional<Result<QString>> answer;
    write([&answer](const Result<QString>& r) { answer = r; });
    if (!answer && !QTest::qWaitFor([&answer] { return answer.has_value(); }))
        return Failure{QStringLiteral("no answer")};
    return *answer;
}

inline Result<QString> saveSet(DrugCountry country, const QString& name, bool setEmpty,
                               const QString& notes) {
    return answerOf([&](customsets::SetAnswer a) {
        customsets::saveNewSet(country, name, setEmpty, notes, nullptr, std::move(a));
    });
}

inline Result<QString> rewriteSet(const QString& path, const QString& opened, const QString& text) {
    return answerOf(
        [&](customsets::SetAnswer a) { customsets::rewriteSet(path, opened, text, nullptr, std::move(a)); });
}

} // namespace tolvanex::testdata
