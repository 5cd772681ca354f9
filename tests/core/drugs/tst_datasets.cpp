/*
 * Checks how the enciphered drug lists get from a folder into the global lists, and how a newer
 * version is noticed. Each test starts in a fresh environment with the global lists and flags
 * reset, and most put files of a chosen name, content and age into a country's folder. Some tests
 * call the loader directly and look at its status; others start it asynchronously and must let the
 * event loop run before they read the globals. The version check loads nothing: it compares the
 * number in a local file name with the one a local HTTP server answers.
 */
#include "core/drugs/drugdataset.h"
#include "core/drugs/drugdataversion.h"
#include "core/net/httpclient.h"
#include "core/text/searchindex.h"
#include "drugtestdata.h"
#include "testhttpserver.h"
#include "tst_drugdata.h"

#include <QFutureWatcher>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;
using namespace tolvanex::testdata;

// Lets a status travel through a QTest data column and QFETCH. The macro specialises a template of
// the global namespace, so it stands outside the namespaces here.
Q_DECLARE_METATYPE(tolvanex::DrugDataSetLoad::Status)

namespace {

QString egyptFolder() {
    return drugDataSetFolder(DrugCountry::Egypt);
}

// Turns the asynchronous load into a blocking call by running the event loop until the callback
// has stored its result. After ten seconds without one it returns a default DrugDataSetLoad, so
// callers check the status they expect and do not rely on the return alone. The context object
// lives on this stack, which is enough because the wait ends before it goes.
DrugDataSetLoad waitForLoad(DrugCountry country) {
    QObject page;
    std::optional<DrugDataSetLoad> load;
    startDrugDataSetLoad(country, &page, [&load](const DrugDataSetLoad& l) { load = l; });
    (void)QTest::qWaitFor([&load] { return load.has_value(); }, 10000);
    return load.value_or(DrugDataSetLoad());
}

} // namespace

// QTest calls this before every test function and every data row. The lists and flags are globals
// that outlive a test, so without the reset a list loaded by one row would still count as loaded
// in the next.
void TestDataSets::init() {
    _env = std::make_unique<TestEnv>();
    globalUpdatedDrugList = emptyDrugDataSet(DrugCountry::Egypt);
    globalUpdatedDrugListLoaded = false;
    globalSaudiDrugList = emptyDrugDataSet(DrugCountry::Saudi);
    globalSaudiDrugListLoaded = false;
    globalSaudiDrugListLoading = false;
}

// Also called after a failed test, so the environment of one row is gone before the next one is
// made.
void TestDataSets::cleanup() {
    _env.reset();
}

void TestDataSets::loadOutcomes_data() {
    QTest::addColumn<QStringList>("names");  // files to put into ds, oldest first; "" = make only the folder
    QTest::addColumn<QByteArray>("content"); // the last file's content (the others hold the good set)
    QTest::addColumn<DrugDataSetLoad::Status>("status");

    using S = DrugDataSetLoad::Status;
    const QByteArray good = encipher(kEgyptPlain);
    QTest::newRow("no folder") << QStringList{} << QByteArray() << S::NoFolder;
    QTest::newRow("empty folder") << QStringList{""} << QByteArray() << S::NoFile;
    // Both files hold the good content, so NoFile can only come from their names: the extension is
    // matched with its case, and an unfinished ".part" file is passed over.
    QTest::newRow("only other extensions") << QStringList{"ds_3.JSON", "ds_3.json.part"} << good << S::NoFile;
    QTest::newRow("good") << QStringList{"ds_3.json"} << good << S::Loaded;
    QTest::newRow("empty file") << QStringList{"ds_3.json"} << QByteArray() << S::Failed;
    QTest::newRow("not base64") << QStringList{"ds_3.json"} << QByteArray("not an encrypted file")
                                << S::Failed;
    QTest::newRow("cut short") << QStringList{"ds_3.json"} << good.left(good.size() / 2) << S::Failed;
    QTest::newRow("plain json, not enciphered") << QStringList{"ds_3.json"} << kEgyptPlain << S::Failed;
    QTest::newRow("object, not a list")
        << QStringList{"ds_3.json"} << encipher(R"({"Name":"Panadol"})") << S::Failed;
    // One element that is not a record fails the whole list; the valid first record is not kept.
    QTest::newRow("list with a non-record")
        << QStringList{"ds_3.json"} << encipher(R"([{"Name":"Panadol"},"Brufen"])") << S::Failed;
    QTest::newRow("not json") << QStringList{"ds_3.json"} << encipher("[{\"Name\":") << S::Failed;
    // The newest .json file is the data set, whatever the listing order.
    QTest::newRow("newest file wins")
        << QStringList{"ds_4.json", "ds_2.json"} << QByteArray("junk") << S::Failed;
}

void TestDataSets::loadOutcomes() {
    QFETCH(QStringList, names);
    QFETCH(QByteArray, content);
    QFETCH(DrugDataSetLoad::Status, status);
    // The last argument gives each file its age: two names get 200 and 100, so the last listed is
    // the newest. In the "newest file wins" row ds_4.json is good but older, and ds_2.json is junk
    // but newer. The expected failure shows that the age decides, not the number in the name.
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            QDir().mkpath(egyptFolder());
        else
            QVERIFY(!putFile(egyptFolder(), names[i], i + 1 == names.size() ? content : encipher(kEgyptPlain),
                             100 * (names.size() - i))
                         .isEmpty());
    }
    const DrugDataSetLoad load = loadDrugDataSet(DrugCountry::Egypt);
    QCOMPARE(load.status, status);
    // A data set comes with the Loaded status and with no other, so callers may test either one.
    QCOMPARE(bool(load.dataSet), status == DrugDataSetLoad::Status::Loaded);
    // Only the "good" row gets here, which is why the name, version and counts can be fixed
    // values. The version is the 3 of ds_3.json, and the index must cover the same three records
    // as the list.
    if (load.ok()) {
        QCOMPARE(load.dataSet->records.size(), size_t(3));
        QCOMPARE(load.dataSet->fileName, QString("ds_3.json"));
        QCOMPARE(load.dataSet->version, 3);
        QCOMPARE(load.dataSet->index->recordCount(), 3);
        QCOMPARE(load.dataSet->index->fieldCount(), 4);
    } else {
        QVERIFY(!load.error.isEmpty());
    }
}

// The flags across a run: a failed read keeps the last good list, a missing file marks it unloaded.
// The pages learn of each change through the notifier, and only of real changes.
void TestDataSets::flagsFollowLoads() {
    // The notifier is shared by the whole program. The spies are made before the first load, and
    // their counts below add up across the whole function.
    auto& notifier = DrugDataSetNotifier::instance();
    QSignalSpy changed(&notifier, &DrugDataSetNotifier::dataSetChanged);
    QSignalSpy loading(&notifier, &DrugDataSetNotifier::loadingChanged);
    putFile(egyptFolder(), "ds_3.json", encipher(kEgyptPlain));
    QVERIFY(waitForLoad(DrugCountry::Egypt).ok());
    QVERIFY(globalUpdatedDrugListLoaded);
    const DrugDataSetPtr good = globalUpdatedDrugList;
    QCOMPARE(good->records.size(), size_t(3));
    QCOMPARE(good->country, DrugCountry::Egypt);
    QCOMPARE(changed.size(), 1);

    QVERIFY(waitForLoad(DrugCountry::Egypt).ok()); // a reload replaces the list
    // The pointer changes even though the file is the same: a reload puts a new data set in place
    // and does not alter the old one, which the local pointer still holds.
    QVERIFY(globalUpdatedDrugList != good);
    QCOMPARE(changed.size(), 2);
    const DrugDataSetPtr replaced = globalUpdatedDrugList;

    putFile(egyptFolder(), "ds_3.json", "damaged");
    QCOMPARE(waitForLoad(DrugCountry::Egypt).status, DrugDataSetLoad::Status::Failed);
    QVERIFY(globalUpdatedDrugListLoaded);
    // The failed read leaves the very same object in place, not an equal copy, and sends no
    // notice.
    QCOMPARE(globalUpdatedDrugList, replaced);
    QCOMPARE(changed.size(), 2);

    QVERIFY(QFile::remove(egyptFolder() + "/ds_3.json"));
    QCOMPARE(waitForLoad(DrugCountry::Egypt).status, DrugDataSetLoad::Status::NoFile);
    QVERIFY(!globalUpdatedDrugListLoaded);
    QCOMPARE(changed.size(), 3);
    // The second miss changes nothing, since the list is already marked unloaded, so the count
    // stays at 3.
    QCOMPARE(waitForLoad(DrugCountry::Egypt).status, DrugDataSetLoad::Status::NoFile);
    QCOMPARE(changed.size(), 3);
    QVERIFY(loading.isEmpty()); // the Egyptian loading flag belongs to each page

    // The Saudi loading flag is cleared however the load ends.
    globalSaudiDrugListLoaded = true;
    QObject page;
    std::optional<DrugDataSetLoad> saudi;
    startDrugDataSetLoad(DrugCountry::Saudi, &page, [&saudi](const DrugDataSetLoad& l) { saudi = l; });
    // The flag is up as soon as the start call returns, before the event loop has run, so a page
    // can show it at once.
    QVERIFY(globalSaudiDrugListLoading);
    QTRY_VERIFY(saudi.has_value());
    QCOMPARE(saudi->status, DrugDataSetLoad::Status::NoFolder);
    QVERIFY(!globalSaudiDrugListLoading);
    QVERIFY(!globalSaudiDrugListLoaded);
    QCOMPARE(loading.size(), 2);
    QCOMPARE(loading[0], (QVariantList{QVariant::fromValue(DrugCountry::Saudi), true}));
    QCOMPARE(loading[1], (QVariantList{QVariant::fromValue(DrugCountry::Saudi), false}));
    // The fourth notice comes from the Saudi flag going from true to false. Had the flag not been
    // raised by hand above, the missing folder would have changed nothing, as with the repeated
    // miss before.
    QCOMPARE(changed.size(), 4);
    QCOMPARE(changed.last().first().value<DrugCountry>(), DrugCountry::Saudi);
}

// A load whose page has gone still stores the list.
void TestDataSets::loadOutlivesItsPage() {
    putFile(egyptFolder(), "ds_3.json", encipher(kEgyptPlain));
    bool heard = false;
    {
        // The page dies at the end of this block, before the event loop has run, so the result
        // arrives with no receiver. The list is stored all the same, but the callback must not
        // run.
        QObject page;
        startDrugDataSetLoad(DrugCountry::Egypt, &page, [&heard](const DrugDataSetLoad&) { heard = true; });
    }
    QTRY_VERIFY(globalUpdatedDrugListLoaded);
    QCOMPARE(globalUpdatedDrugList->records.size(), size_t(3));
    QVERIFY(!heard);
}

// Two loads in a row: the first is overtaken, so the older file never replaces the list, and both
// callers hear the outcome that was applied.
void TestDataSets::overtakenLoadIsDropped() {
    putFile(egyptFolder(), "ds_3.json", encipher(kEgyptPlain), 100);
    QObject first;
    QObject second;
    QList<int> heard;
    startDrugDataSetLoad(DrugCountry::Egypt, &first,
                         [&heard](const DrugDataSetLoad& l) { heard << l.dataSet->version; });
    // Written after the first load has started and newer than ds_3.json, so only a load that looks
    // at the folder again finds version 4. Had the first result been applied as well, a 3 would
    // appear in the list of heard versions.
    putFile(egyptFolder(), "ds_4.json", encipher(kEgyptPlain));
    startDrugDataSetLoad(DrugCountry::Egypt, &second,
                         [&heard](const DrugDataSetLoad& l) { heard << l.dataSet->version; });
    QTRY_COMPARE(heard, QList<int>({4, 4}));
    QCOMPARE(globalUpdatedDrugList->version, 4);
}

void TestDataSets::versionNotice_data() {
    QTest::addColumn<QStringList>("localFiles"); // oldest first
    QTest::addColumn<QByteArray>("setJson");     // empty: answer 404
    QTest::addColumn<bool>("newer");

    const QStringList at27{"ds_26.json", "ds_27.json"};
    QTest::newRow("remote newer") << at27 << QByteArray(R"({"ds_ver":"30"})") << true;
    // As text "10" sorts before "9"; as numbers 10 is greater, so a notice is due. The "local
    // newer" row guards the other side: "8" sorts after "27" as text, yet 8 is older.
    QTest::newRow("compared as integers")
        << QStringList{"ds_9.json"} << QByteArray(R"({"ds_ver":"10"})") << true;
    QTest::newRow("same") << at27 << QByteArray(R"({"ds_ver":"27"})") << false;
    QTest::newRow("local newer") << at27 << QByteArray(R"({"ds_ver":"8"})") << false;
    QTest::newRow("number, not text") << at27 << QByteArray(R"({"ds_ver":30})") << false;
    QTest::newRow("key missing") << at27 << QByteArray(R"({"sds_ver":"30"})") << false;
    QTest::newRow("not json") << at27 << QByteArray("<html>") << false;
    QTest::newRow("404") << at27 << QByteArray() << false;
    // Without a folder there is no notice whatever the server says, while an empty folder counts
    // as version 0, so that even version 1 is newer.
    QTest::newRow("no folder") << QStringList{} << QByteArray(R"({"ds_ver":"30"})") << false;
    QTest::newRow("empty folder counts as 0") << QStringList{""} << QByteArray(R"({"ds_ver":"1"})") << true;
}

void TestDataSets::versionNotice() {
    QFETCH(QStringList, localFiles);
    QFETCH(QByteArray, setJson);
    QFETCH(bool, newer);

    // The server must listen before the environment is made, because its base address goes into
    // it. A row without JSON registers no body, and the server then answers 404.
    TestHttpServer server;
    QVERIFY(server.listen());
    TestEnv env(server.baseUrl());
    if (!setJson.isEmpty())
        server.setBody("/main/set.json", setJson, "application/json");
    // The content "x" is no loadable data set. The check still gives its answer, because only the
    // file's name counts here.
    for (int i = 0; i < localFiles.size(); ++i) {
        if (localFiles[i].isEmpty())
            QDir().mkpath(egyptFolder());
        else
            putFile(egyptFolder(), localFiles[i], "x", 100 * (localFiles.size() - i));
    }

    std::optional<bool> answer;
    checkForNewDrugDataSetVersion(env.services().http(), DrugCountry::Egypt, this,
                                  [&](bool n) { answer = n; });
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, newer);
}

void TestDataSets::fileNameVersions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("version");
    QTest::newRow("plain") << "ds_27.json" << 27;
    QTest::newRow("path") << "/home/u/Documents/sds/sds_3.json" << 3;
    QTest::newRow("part file") << "ds_12.json.part" << 12;
    QTest::newRow("no digits") << "ds_new.json" << -1;
    QTest::newRow("no underscore") << "drugs.json" << -1;
    QTest::newRow("sign") << "ds_-3.json" << -1;
    // 12345678901 is past the largest 32-bit int, 2147483647, and must give -1 instead of a
    // wrapped number. As a signed name is refused too, -1 can only mean that there is no version.
    QTest::newRow("too long") << "ds_12345678901.json" << -1;
}

void TestDataSets::fileNameVersions() {
    QFETCH(QString, name);
    QFETCH(int, version);
    QCOMPARE(drugDataSetVersionOf(name), version);
}

// The enciphered sample repository of the build loads as two whole data sets of the documented shape.
void TestDataSets::sampleRepositoryLoads() {
    const QString repo = QStringLiteral(TOLVANEX_BINARY_DIR) + "/repo";
    const Json set = json::readFile(repo + "/set.json");
    for (const DrugCountry country : {DrugCountry::Egypt, DrugCountry::Saudi}) {
        const DrugDataSetInfo& info = drugDataSetInfo(country);
        // The file name is put together from the country's prefix and the version text in
        // set.json, so a sample whose name and set.json disagree is not found and fails the next
        // check.
        const QString name = info.filePrefix + json::text(set, info.versionKey) + ".json";
        const QByteArray data = readFile(repo + "/" + info.folder + "/" + name);
        QVERIFY2(!data.isEmpty(), qPrintable(name));
        putFile(drugDataSetFolder(country), name, data);

        const DrugDataSetLoad load = loadDrugDataSet(country);
        QVERIFY2(load.ok(), qPrintable(load.error));
        QVERIFY(load.dataSet->records.size() >= 100);
        // The samples also hold the records the pages have rules for: no trade name (Egypt), no
        // ingredient (Saudi Arabia), no price, and a price that is not a plain number.
        int nameless = 0, noIngredient = 0, noPrice = 0, oddPrice = 0;
        // Each sum adds 1 for a record where the condition holds. A price counts as odd when its
        // text has anything besides digits and dots: "12.50" is plain, "12.50 LE" is odd.
        for (const DrugRecord r : load.dataSet->records) {
            nameless += !r.contains(info.nameField);
            noIngredient += !r.contains(info.fields[1]);
            noPrice += !r.contains(info.priceField);
            const DrugValue price = drugValue(r, info.priceField);
            oddPrice += price.isText() && !price.displayText().contains(QRegularExpression("^[0-9.]+$"));
        }
        QVERIFY(nameless + noIngredient <= 3);
        QVERIFY(country == DrugCountry::Egypt ? nameless > 0 : noIngredient > 0);
        QVERIFY(noPrice > 0);
        QVERIFY(oddPrice > 0);
        // Several products share an ingredient, so the details pages have alternatives.
        const DrugValue first = drugValue(load.dataSet->records[0], info.fields[1]);
        QVERIFY(first.isText());
        int same = 0;
        for (const DrugRecord r : load.dataSet->records)
            same += drugValue(r, info.fields[1]) == first;
        // The first record matches itself, so three means at least two alternatives to it.
        QVERIFY(same >= 3);
    }
}
