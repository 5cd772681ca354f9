#include "tst_exam.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QTest>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestQuestionBank bank;
    TestBankRecord record;
    TestQuizEngine engine;
    TestQuestionList list;
    TestQuestionFileManager manager;
    TestStudyTools study;
    return tolvanex::testmain::run(argc, argv, {&bank, &record, &engine, &list, &manager, &study});
}
