// Custom drug sets: the name rule, the set files on disk and the price total.

#include "core/drugs/customsets.h"
#include "core/drugs/price.h"
#include "core/storage/statelock.h"
#include "racepoint.h"
#include "setwrites.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QSemaphore>
#include <QTest>
#include <QtConcurrent>
#include <utility>

using namespace tolvanex;
using namespace tolvanex::customsets;

// QTest columns and QFETCH need the enum as a metatype. The macro has to stand at global scope,
// outside any namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(tolvanex::DrugCountry)

namespace {

// Calls settleWrites before opening the file, so that the comparison is made after pending writes.
// A file that cannot be opened gives a marker text, which keeps it distinct from an empty file.
QByteArray contentOf(const QString& path) {
    settleWrites();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

Json rec(std::string_view text) {
    return json::parse(text);
}

} // namespace

// Each test that touches the disk creates its own TestEnv first and then works through the set
// functions, reading files back to confirm what was really stored. Slots whose names end in _data
// fill the table for the slot of the same name without that ending. Refusals are mostly compared
// by their exact error text, so a refusal for the wrong reason fails too.
class TestCustomSets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nameRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "Winter flu" << true;
        QTest::newRow("full stop inside") << "a.b" << true;
        QTest::newRow("arabic") << QStringLiteral("مجموعة ١") << true;
        QTest::newRow("slash") << "../escape" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("dot") << "." << false;
        // Two dots in a row are refused even without a slash, while the single dot in a.b is
        // accepted. The next row relies on the same pattern, since a temporary name also contains
        // two dots.
        QTest::newRow("dots inside") << "a..b" << false;
        QTest::newRow("a save's temporary name") << "a..tolvanex-a1B2c3.tmp" << false;
        QTest::newRow("colon") << "C:x" << false;
        QTest::newRow("star") << "a*" << false;
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("trailing dot") << "set." << false;
        QTest::newRow("trailing blank") << "set " << false;
        QTest::newRow("device") << "con" << false;
        // A device name stays refused with an extension after it, but a longer word that merely
        // begins with one, such as console, is accepted.
        QTest::newRow("device with extension") << "LPT1.txt" << false;
        QTest::newRow("device-like") << "console" << true;
    }
    void nameRule() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // The rule answers with a problem text, and an empty text means that the name may be used.
        QCOMPARE(nameProblem(name).isEmpty(), accepted);
    }

    // The checks run in order; a taken name leaves the stored file alone; the file is the notes text.
    void saveChecksAndFormat_data() {
        QTest::addColumn<DrugCountry>("country");
        QTest::addColumn<QString>("file");
        QTest::newRow("egypt") << DrugCountry::Egypt << "custom/flu.json";
        QTest::newRow("saudi") << DrugCountry::Saudi << "customKSA/flu.txt";
    }
    void saveChecksAndFormat() {
        QFETCH(DrugCountry, country);
        QFETCH(QString, file);
        TestEnv env;
        const SaveTexts& texts = saveTexts(country);
        // The set is flagged empty here as well as the name, so this error shows that the name is
        // checked first. The next call has a good name and so reaches the check for an empty set.
        QCOMPARE(testdata::saveSet(country, "", true, "x").error(), texts.emptyName);
        QCOMPARE(testdata::saveSet(country, "flu", true, "x").error(), texts.emptySet);
        QVERIFY(!testdata::saveSet(country, "../flu", false, "x"));
        // One step up from either set folder is the documents folder, so a name that escaped would
        // have left its file there, with the extension of one country or the other.
        QVERIFY(!QFile::exists(Paths::inDocuments("flu.json")) &&
                !QFile::exists(Paths::inDocuments("flu.txt")));

        // The blank line and the Arabic digit show that the text is stored unchanged as UTF-8 and
        // reads back the same.
        const QString notes = QStringLiteral("Panadol\n\nAugmentin ١");
        const Result<QString> saved = testdata::saveSet(country, "flu", false, notes);
        QVERIFY2(saved, qPrintable(saved.error()));
        QCOMPARE(saved.value(), Paths::inDocuments(file));
        QCOMPARE(contentOf(saved.value()), notes.toUtf8());
        QCOMPARE(readSet(saved.value()).value(), notes);

        // The refused save carries different text, so the unchanged content below proves that
        // nothing was overwritten.
        QCOMPARE(testdata::saveSet(country, "flu", false, "other").error(), texts.nameTaken);
        QCOMPARE(contentOf(saved.value()), notes.toUtf8());
        // The other country's folder is apart: the same name is free there.
        const DrugCountry other = country == DrugCountry::Egypt ? DrugCountry::Saudi : DrugCountry::Egypt;
        QVERIFY(testdata::saveSet(other, "flu", false, "other"));
    }

    void listingAndLabels() {
        TestEnv env;
        // Having no sets yet is a success with an empty list, not an error.
        QCOMPARE(listSets(DrugCountry::Egypt).value(), QStringList{});
        QVERIFY(testdata::saveSet(DrugCountry::Egypt, "a.b", false, "x"));
        // A sub-folder is listed beside the set files, which is why its name is among the expected
        // labels.
        QVERIFY(QDir().mkpath(setFolder(DrugCountry::Egypt) + "/sub"));
        // What a save cut short leaves is no set.
        QFile leftover(setFolder(DrugCountry::Egypt) + "/a.b.json..tolvanex-a1B2c3.tmp");
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        QStringList labels;
        const Result<QStringList> listed = listSets(DrugCountry::Egypt);
        for (const QString& p : listed.value())
            labels << setLabel(p);
        labels.sort();
        // The label stops at the first dot: the file a.b.json is shown as a, not as a.b. There are
        // two labels for three entries in the folder, because the leftover is left out.
        QCOMPARE(labels, (QStringList{"a", "sub"}));
    }

    // Two writers of one set, the first held with the set's lock taken until the second meets it: a
    // new set never replaces one made meanwhile, and an edit never replaces text it was not opened on.
    void twoWritersOfASet() {
        TestEnv env;
        const QString path = setFolder(DrugCountry::Egypt) + "/flu.json";
        const auto race = [](std::function<Result<QString>()> first,
                             std::function<Result<QString>()> second) {
            return testdata::raceAtTheLock(first, second);
        };
        // Builds a writer to be run later. The text is captured by value because the writer
        // outlives the call that made it.
        const auto save = [](QString notes) {
            return [notes] {
                return testdata::saveSet(DrugCountry::Egypt, "flu", false, notes);
            };
        };
        // An edit carries the text it was opened on as well as the new text, so that the stored
        // file can be compared with the former before it is replaced.
        const auto edit = [path](QString opened, QString text) {
            return [path, opened, text] {
                return testdata::rewriteSet(path, opened, text);
            };
        };
        // Both writers find the name free at the start. The first one creates the file, so the
        // second must look again once it has the lock, or it would replace "mine" with "theirs".
        auto [made, again] = race(save("mine"), save("theirs"));
        QVERIFY(made);
        QCOMPARE(again.error(), saveTexts(DrugCountry::Egypt).nameTaken);
        QCOMPARE(contentOf(path), QByteArray("mine"));
        // Both opened "mine"; the second's edit meets the first's text and is refused.
        auto [edited, stale] = race(edit("mine", "first edit"), edit("mine", "second edit"));
        QVERIFY(edited);
        QCOMPARE(stale.error(), kChangedSinceOpenedText);
        QCOMPARE(contentOf(path), QByteArray("first edit"));
        // The same text twice is no conflict; a set deleted since it was opened is not made again.
        QVERIFY(testdata::rewriteSet(path, "mine", "first edit"));
        QVERIFY(deleteSet(path));
        // The opened text is the last one the file held, so the refusal comes from the missing
        // file and not from a conflict of texts.
        QCOMPARE(testdata::rewriteSet(path, "first edit", "late").error(), kGoneSinceOpenedText);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(listSets(DrugCountry::Egypt).value(), QStringList{});
    }

    void renameAndDelete() {
        TestEnv env;
        const QString a = testdata::saveSet(DrugCountry::Saudi, "a", false, "first").value();
        const QString b = testdata::saveSet(DrugCountry::Saudi, "b", false, "second").value();
        // Onto another set, out of the folder, or a bad name: refused, both sets intact.
        QCOMPARE(renameSet(a, "b.txt").error(), kNameTakenRenameText);
        QVERIFY(!renameSet(a, "../../a.txt"));
        QVERIFY(!renameSet(a, ""));
        QCOMPARE(contentOf(a), QByteArray("first"));
        QCOMPARE(contentOf(b), QByteArray("second"));
        // The typed text is the whole new name: no extension is added.
        const Result<QString> moved = renameSet(a, "plain");
        QVERIFY(moved);
        // The set keeps its folder but loses .txt, and the returned path is the one to use from
        // here on.
        QCOMPARE(moved.value(), setFolder(DrugCountry::Saudi) + "/plain");
        QCOMPARE(contentOf(moved.value()), QByteArray("first"));
        QVERIFY(!QFile::exists(a));

        QVERIFY(testdata::rewriteSet(b, "second", "edited"));
        QCOMPARE(contentOf(b), QByteArray("edited"));
        QVERIFY(deleteSet(b));
        QVERIFY(!QFile::exists(b));
        // Delete takes one entry: a sub-folder goes only when empty, never with what it holds.
        const QString sub = setFolder(DrugCountry::Saudi) + "/old sets";
        QVERIFY(QDir().mkpath(sub + "/deeper"));
        QFile kept(sub + "/deeper/kept.txt");
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        // The folder holds only another folder, which is enough to refuse the delete. The inner
        // folder is then refused in turn because it holds a file.
        QCOMPARE(deleteSet(sub).error(), kFolderNotEmptyText);
        QVERIFY(QFile::exists(sub + "/deeper/kept.txt"));
        QVERIFY(!deleteSet(sub + "/deeper"));
        QVERIFY(QFile::remove(sub + "/deeper/kept.txt"));
        // With its file removed, the same folder that was refused above can be deleted.
        QVERIFY(deleteSet(sub + "/deeper"));
        QVERIFY(!QFileInfo::exists(sub + "/deeper"));
        // A folder whose files cannot be removed reports the failed delete.
        QFile::setPermissions(setFolder(DrugCountry::Saudi), QFile::ReadOwner | QFile::ExeOwner);
        // The result is kept in a variable and checked only after the permissions are restored. A
        // failing QVERIFY returns from the test at once and would leave the folder read-only.
        const bool refused = !deleteSet(moved.value());
        QFile::setPermissions(setFolder(DrugCountry::Saudi),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // An account that ignores permissions, such as root, can delete the file anyway. The
        // refusal is therefore required only if the file is still there.
        if (QFile::exists(moved.value()))
            QVERIFY(refused);
    }

    void handOver() {
        const std::vector<Json> egypt{rec(R"({"Name":"A","Active_Ingredient":"Amoxicillin"})"),
                                      rec(R"({"Name":"B","Active_Ingredient":"Amoxicillin"})"),
                                      rec(R"({"Name":"C","Active_Ingredient":"."})"), rec(R"({"Name":"D"})"),
                                      rec(R"({"Name":"E","Active_Ingredient":"Paracetamol"})")};
        const InteractionHandOver h = interactionHandOver(DrugCountry::Egypt, egypt);
        // The list for the interaction check holds each ingredient once, in order of first
        // appearance. The repeated Amoxicillin, the lone full stop and the record without an
        // ingredient add nothing.
        QCOMPARE(h.activeIngredients, (QStringList{"Amoxicillin", "Paracetamol"}));
        // The name table keeps one entry per record, including those left out of the list above.
        // The full stop is kept as it is, and a missing ingredient becomes a null string.
        QCOMPARE(h.tradeNameToActive.size(), 5);
        QCOMPARE(h.tradeNameToActive[2].activeName, QString("."));
        QVERIFY(h.tradeNameToActive[3].activeName.isNull());
        const InteractionHandOver s = interactionHandOver(
            DrugCountry::Saudi, {rec(R"({"Trade Name":"X","Scientific Name":"Ibuprofen"})")});
        QCOMPARE(s.activeIngredients, QStringList{"Ibuprofen"});
        QCOMPARE(s.tradeNameToActive[0], (TradeNameEntry{"X", "Ibuprofen"}));
    }

    // The one price reader of the price dialog and the list sorts.
    void readPrice_data() {
        // The price is written as JSON so that a number and a quoted text are different cases:
        // 12.5 is a number, while the escaped quotes make a string.
        QTest::addColumn<QString>("price"); // JSON text
        QTest::addColumn<double>("value");  // -1: unreadable
        QTest::addColumn<bool>("currency"); // the text names its currency
        QTest::newRow("number") << "12.5" << 12.5 << false;
        QTest::newRow("text") << "\"45.50\"" << 45.5 << false;
        QTest::newRow("blanks") << "\"  7 \"" << 7.0 << false;
        QTest::newRow("thousands") << "\"1,250.50\"" << 1250.5 << false;
        QTest::newRow("thousands, two groups") << "\"1,000,000\"" << 1000000.0 << false;
        QTest::newRow("thousands and currency") << "\"1,200 SAR\"" << 1200.0 << true;
        QTest::newRow("currency before") << "\"SAR 31.20\"" << 31.2 << true;
        QTest::newRow("short currency after") << "\"13.40 SR\"" << 13.4 << true;
        QTest::newRow("pound sign after") << "\"7 E£\"" << 7.0 << true;
        QTest::newRow("pound sign joined") << "\"E£7\"" << 7.0 << true;
        QTest::newRow("Arabic currency") << "\"15 ر.س\"" << 15.0 << true;
        QTest::newRow("leading point") << "\".5\"" << 0.5 << false;
        // The text contains SAR, but the currency column is false, because what follows the number
        // is not a currency on its own.
        QTest::newRow("unit after: not certain") << "\"12.5 SAR/10\"" << -1.0 << false;
        // A comma is accepted only before groups of three digits. 1,25 could mean 1.25 or 125, so
        // it is refused rather than guessed.
        QTest::newRow("comma decimals: not certain") << "\"1,25\"" << -1.0 << false;
        QTest::newRow("grouped wrongly") << "\"12,50.00\"" << -1.0 << false;
        QTest::newRow("decimal comma after point") << "\"1.250,50\"" << -1.0 << false;
        QTest::newRow("two numbers") << "\"10 20\"" << -1.0 << false;
        QTest::newRow("a sign") << "\"-4\"" << -1.0 << false;
        // Here the currency is recognised although the price is not readable, so the two answers
        // have to be tested separately.
        QTest::newRow("currency twice") << "\"SAR 5 SAR\"" << -1.0 << true;
        QTest::newRow("a word that begins like a currency") << "\"SARX 5\"" << -1.0 << false;
        QTest::newRow("a word that ends like one") << "\"5 APPLE\"" << -1.0 << false;
        QTest::newRow("word") << "\"Unknown\"" << -1.0 << false;
        QTest::newRow("empty") << "\"\"" << -1.0 << false;
        QTest::newRow("null") << "null" << -1.0 << false;
        QTest::newRow("bool") << "true" << -1.0 << false;
    }
    void readPrice() {
        QFETCH(QString, price);
        QFETCH(double, value);
        QFETCH(bool, currency);
        const Json j = json::parse(price.toStdString());
        // The qualified name is needed, since the test method of the same name hides the free
        // function inside this class.
        const std::optional<double> got = tolvanex::readPrice(&j);
        // The value -1 can stand for an unreadable price because no row expects a negative one; a
        // text with a sign is itself refused.
        QCOMPARE(got.value_or(-1.0), value);
        QCOMPARE(namesCurrency(json::displayText(j)), currency);
    }

    void total() {
        const std::vector<Json> records{rec(R"({"Name":"A","Price":"10"})"),
                                        rec(R"({"Name":"B","Price":"2.5 E£"})"),
                                        rec(R"({"Name":"C","Price":"Unknown"})"), rec(R"({"Name":"D"})")};
        std::vector<PriceLine> lines = priceLines(DrugCountry::Egypt, records);
        QCOMPARE(lines.size(), size_t(4));
        QVERIFY(std::all_of(lines.begin(), lines.end(), [](const PriceLine& l) { return l.quantity == 1; }));
        // 2 x 10 + 1 x 2.5 = 22.50. The unreadable price and the missing one add 0 but keep their
        // lines.
        lines[0].quantity = 2;
        QCOMPARE(totalText(priceTotal(lines)), QString("The total price is 22.50"));
        QCOMPARE(priceSubtitle(lines[1]), QString("Price: 2.5 E£"));
        QVERIFY(priceSubtitle(lines[2]).contains("counts 0"));
        QVERIFY(priceSubtitle(lines[3]).contains("counts 0"));
        // Two decimals, an exact half upwards.
        QCOMPARE(totalText(0.125), QString("The total price is 0.13"));
        // Thousands separators count in full; a price that is not certain is marked and counts 0.
        const std::vector<PriceLine> grouped =
            priceLines(DrugCountry::Egypt,
                       {rec(R"({"Name":"A","Price":"1,250.50"})"), rec(R"({"Name":"B","Price":"12"})"),
                        rec(R"({"Name":"C","Price":"7"})"), rec(R"({"Name":"D","Price":"12.5 SAR/10"})")});
        // 1250.50 + 12 + 7 + 0 = 1269.50. Reading the first price only up to its comma would add 1
        // instead of 1250.50.
        QCOMPARE(totalText(priceTotal(grouped)), QString("The total price is 1269.50"));
        QCOMPARE(priceSubtitle(grouped[0]), QString("Price: 1,250.50"));
        QCOMPARE(priceSubtitle(grouped[3]), QString("Price: 12.5 SAR/10 (unreadable, counts 0)"));
        QCOMPARE(totalText(7), QString("The total price is 7.00"));
        const std::vector<PriceLine> saudi =
            priceLines(DrugCountry::Saudi, {rec(R"({"Trade Name":"X","Public price":12.5})")});
        // A price stored as a JSON number is shown as it stands, without being padded to two
        // decimals as the total is.
        QCOMPARE(priceSubtitle(saudi[0]), QString("Price: 12.5"));
        QCOMPARE(priceTotal(saudi), 12.5);
    }
};

// The tests need an event loop but no windows, so this main creates a QCoreApplication. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCustomSets)
#include "tst_customsets.moc"
