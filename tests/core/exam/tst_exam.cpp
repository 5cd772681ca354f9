#include "tst_exam.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QTest>

// Several test classes in one executable; "--reconcile <folder>" runs the bank change test's child and
// "--exam-writer ..." the two-program progress test's.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--reconcile"))
        return runExamReconcileChild(args.at(2));
    if (args.size() == 6 && args.at(1) == QLatin1String("--exam-writer"))
        return runExamWriterChild(args.mid(2));
    TestQuestionBank bank;
    TestBankRecord record;
    TestQuizEngine engine;
    TestQuestionList list;
    TestQuestionFileManager manager;
    TestStudyTools study;
    return tolvanex::testmain::run(argc, argv, {&bank, &record, &engine, &list, &manager, &study});
}
