#include "tst_exam.h"

#include <QCoreApplication>
#include <QTest>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    TestQuestionBank bank;
    failures += QTest::qExec(&bank, argc, argv);
    TestBankRecord record;
    failures += QTest::qExec(&record, argc, argv);
    TestQuizEngine engine;
    failures += QTest::qExec(&engine, argc, argv);
    TestQuestionList list;
    failures += QTest::qExec(&list, argc, argv);
    TestQuestionFileManager manager;
    failures += QTest::qExec(&manager, argc, argv);
    return failures;
}
