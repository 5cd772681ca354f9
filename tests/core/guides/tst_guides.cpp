/*
 * Tests the prescriptions guide from its enciphered file up to the texts a reader sees and the
 * manager that downloads and deletes the file. The tests of suggestions, treatment texts, line
 * kinds and reading texts work on small data held in memory, while the file and manager tests
 * write into the environment's folders and talk to a local HTTP server. The server has to listen
 * before the environment is made, because the environment is given its address. One check,
 * checkPrescriptionsFile(), runs through the file tests: it decides which downloaded bodies may be
 * stored, and its error text is the one a failed load reports.
 */
#include "core/config/appconfig.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/guides/diseasetreatment.h"
#include "core/guides/guideassets.h"
#include "core/guides/prescriptions.h"
#include "core/guides/prescriptionsmanager.h"
#include "core/guides/weblookup.h"
#include "drugtestdata.h"
#include "spytexts.h"
#include "testenv.h"
#include "testhttpserver.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <memory>

using namespace tolvanex;
using namespace tolvanex::testdata;

// QTest handles column values by their metatype, and lineKinds_data() has a column of this enum.
// The macro belongs at global scope, outside any namespace, which is why the name is written in
// full.
Q_DECLARE_METATYPE(tolvanex::TreatmentLineKind)

namespace {

// Names out of the fixture order on purpose: the file's order must survive, never a sorted one.
const QByteArray kPlain =
    R"({"Pneumonia":"# Antibiotic\nR/ Augmentin 1 g tab","Community Pneumonia":"R/ Zithromax",)"
    R"("acute gout":"R/ Colchicine 0.5 mg"," Tonsillitis ":"R/ Amoxil"})";

// Reads the plain text directly, with neither cipher nor file in between, so a failing suggestion
// or treatment test points at the lookup itself. Of the four names, one begins in lower case and
// one carries blanks at both ends.
Prescriptions fixture() {
    return Prescriptions::fromJson(kPlain);
}

} // namespace

class TestGuides : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void fileFormat_data();
    void fileFormat();
    void storedFileLoads();
    void sampleRepositoryFiles();
    void assets();

    void suggestions_data();
    void suggestions();
    void treatmentText_data();
    void treatmentText();
    void lineKinds_data();
    void lineKinds();
    void readingTexts_data();
    void readingTexts();
    void imageSearchAddress_data();
    void imageSearchAddress();

    void managerOpening_data();
    void managerOpening();
    void managerDownloadAndDelete();
    void failedDownloadStoresNothing_data();
    void failedDownloadStoresNothing();
    void checkedBodyReplacesStoredFile_data();
    void checkedBodyReplacesStoredFile();

private:
    std::unique_ptr<TestHttpServer> _server;
    std::unique_ptr<TestEnv> _env;
};

// QTest runs this before each data row, not once per test function, so every row gets its own
// server and environment.
void TestGuides::init() {
    _server = std::make_unique<TestHttpServer>();
    // baseUrl() is asked for in the next step, so listening comes first. A failure here leaves
    // _env null, which cleanup() copes with, since resetting an empty unique_ptr does nothing.
    QVERIFY(_server->listen());
    _env = std::make_unique<TestEnv>(_server->baseUrl());
}

// Takes things down in the reverse order of init(): the environment was built with the server's
// address, so it goes while the server still exists.
void TestGuides::cleanup() {
    _env.reset();
    _server.reset();
}

void TestGuides::fileFormat_data() {
    QTest::addColumn<QByteArray>("fileText");
    QTest::addColumn<QStringList>("names"); // empty with an error expected
    QTest::addColumn<bool>("ok");
    QTest::newRow("file order kept") << encipher(kPlain)
                                     << QStringList{"Pneumonia", "Community Pneumonia", "acute gout",
                                                    " Tonsillitis "}
                                     << true;
    QTest::newRow("empty object") << encipher("{}") << QStringList{} << true; // loads, never downloaded
    QTest::newRow("list") << encipher(R"(["Pneumonia"])") << QStringList{} << false;
    QTest::newRow("one value a number") << encipher(R"({"A":"R/ x","B":3})") << QStringList{} << false;
    QTest::newRow("one value an object") << encipher(R"({"A":{"text":"R/ x"}})") << QStringList{} << false;
    QTest::newRow("not JSON") << encipher("<html>Not Found</html>") << QStringList{} << false;
    QTest::newRow("error page in the clear") << QByteArray("404: Not Found") << QStringList{} << false;
    // The first 40 bytes of a file that is otherwise good. They must be refused as a whole, not
    // read as a shorter list of prescriptions.
    QTest::newRow("cut short") << encipher(kPlain).left(40) << QStringList{} << false;
    QTest::newRow("empty body") << QByteArray() << QStringList{} << false;
}

// Puts the same bytes through both gates, the check a download has to pass and the load of a
// stored file. The two verdicts differ for one row only: "{}" loads without error but may not be
// downloaded.
void TestGuides::fileFormat() {
    QFETCH(QByteArray, fileText);
    QFETCH(QStringList, names);
    QFETCH(bool, ok);
    const Status check = checkPrescriptionsFile(fileText);
    // A download must also hold at least one prescription: an empty file never replaces a good one.
    const bool downloadable = ok && !names.isEmpty();
    QCOMPARE(check.ok(), downloadable);
    // The error text is empty exactly when the check passes, so a refusal always comes with words
    // to show.
    QCOMPARE(check.error().isEmpty(), downloadable);

    const QString path = prescriptionsFilePath(PrescriptionCountry::Egypt);
    writeRaw(path, fileText);
    const PrescriptionsLoad load = loadPrescriptionsFile(PrescriptionCountry::Egypt);
    QCOMPARE(load.ok(), ok);
    QVERIFY(load.prescriptions); // never null, also after a failure
    QCOMPARE(load.prescriptions->names(), names);
    if (ok) {
        // For "{}" the name is not listed, and asking for its text gives an empty string rather
        // than a failure.
        QCOMPARE(load.prescriptions->text("Pneumonia"),
                 names.isEmpty() ? QString() : QString("# Antibiotic\nR/ Augmentin 1 g tab"));
    } else {
        QCOMPARE(load.status, PrescriptionsLoad::Status::Failed);
        // The loader passes on the check's own error unchanged, and the dialog only puts its
        // prefix before it.
        QCOMPARE(load.error, check.error());
        QCOMPARE(load.dialogText(), "Error loading data: " + check.error());
    }
}

void TestGuides::storedFileLoads() {
    // Nothing downloaded yet: the manager is named, as the snack bar and the dialog show it.
    const PrescriptionsLoad missing = loadPrescriptionsFile(PrescriptionCountry::Egypt);
    QCOMPARE(missing.status, PrescriptionsLoad::Status::Missing);
    QCOMPARE(kPrescriptionsFileNotFoundText,
             QString("Prescriptions file not found. Please download it from the manager."));
    QCOMPARE(missing.dialogText(), QString("Error loading data: Exception: Prescriptions file not found. "
                                           "Please download it from the manager."));
    QVERIFY(missing.prescriptions && missing.prescriptions->isEmpty());

    // Each country reads only its own file.
    writeRaw(_env->root() + "/Documents/prescriptions/prescriptions.json", encipher(kPlain));
    QVERIFY(loadPrescriptionsFile(PrescriptionCountry::Egypt).ok());
    QCOMPARE(loadPrescriptionsFile(PrescriptionCountry::Saudi).status, PrescriptionsLoad::Status::Missing);
    // The folder and file name are spelled out instead of taken from prescriptionsFilePath(), so a
    // change of where the Saudi file is kept fails here.
    writeRaw(_env->root() + "/Documents/ksaprescriptions/presc_saudi.json",
             encipher(R"({"Otitis externa":"R/ x"})"));
    QCOMPARE(loadPrescriptionsFile(PrescriptionCountry::Saudi).prescriptions->names(),
             QStringList{"Otitis externa"});
    // Egypt still has its four names after the Saudi file with one name was read, so one load
    // doesn't disturb the other.
    QCOMPARE(loadPrescriptionsFile(PrescriptionCountry::Egypt).prescriptions->size(), 4);
}

void TestGuides::sampleRepositoryFiles() {
    // The files the sample repository serves, as the build enciphered them.
    const QString repo = QStringLiteral(TOLVANEX_BINARY_DIR) + "/repo/";
    const Result<GuideAssetPtr> infoAsset =
        loadGuideAsset(QStringLiteral(TOLVANEX_SOURCE_DIR) + "/assets/disease_info.json");
    const Result<GuideAssetPtr> instructionsAsset =
        loadGuideAsset(QStringLiteral(TOLVANEX_SOURCE_DIR) + "/assets/instructions.json");
    // Both results must hold a value before value() is taken from them below.
    QVERIFY(infoAsset && instructionsAsset);
    const GuideAssetPtr& info = infoAsset.value();
    const GuideAssetPtr& instructions = instructionsAsset.value();
    for (const PrescriptionCountry country : {PrescriptionCountry::Egypt, PrescriptionCountry::Saudi}) {
        const QString path = repo + prescriptionFileInfo(country).remotePath;
        const PrescriptionsLoad load = loadPrescriptionsFileAt(path);
        QVERIFY2(load.ok(), qPrintable(path + ": " + load.error));
        QVERIFY(load.prescriptions->size() >= 30);
        for (const QString& name : load.prescriptions->names()) {
            // The screen looks names up trimmed and capitalised; every condition has both readings.
            QCOMPARE(capitalize(name.trimmed()), name);
            QVERIFY2(diseaseInfoText(*info, name).found, qPrintable(name));
            QVERIFY2(diseaseInstructionsText(*instructions, name).found, qPrintable(name));
            // A text without one "R/" line would be shown as headings and plain lines only, so
            // each condition needs at least one prescribed line.
            const QList<TreatmentLine> lines = treatmentLines(load.prescriptions->text(name));
            QVERIFY2(
                std::any_of(lines.begin(), lines.end(),
                            [](const TreatmentLine& l) { return l.kind == TreatmentLineKind::Prescribed; }),
                qPrintable(name));
        }
    }
}

void TestGuides::assets() {
    const QString dir = _env->root();
    writeRaw(dir + "/list.json", "[]");
    writeRaw(dir + "/broken.json", "{\"a\":");
    // Missing, not an object, not JSON: one failure text, nothing thrown.
    for (const QString& path : {dir + "/none.json", dir + "/list.json", dir + "/broken.json"}) {
        const Result<GuideAssetPtr> failed = loadGuideAsset(path);
        QVERIFY2(!failed, qPrintable(path + " loaded"));
        QCOMPARE(failed.error(), QString("Exception: Error loading data"));
    }
    // B is written before A on purpose: a container that sorts its keys would give A as the first
    // one.
    writeRaw(dir + "/ok.json", R"({"B":"b","A":"a"})");
    const Result<GuideAssetPtr> ok = loadGuideAsset(dir + "/ok.json");
    QVERIFY(ok);
    QCOMPARE(ok.value()->begin().key(), std::string("B")); // file order
}

// "general" searches anywhere in a name and makes "start" meaningless; only without it does
// "start" choose between the beginning of the name and any place in it. Letter case never matters.
void TestGuides::suggestions_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("start");
    QTest::addColumn<QStringList>("expected");
    const QStringList both{"Pneumonia", "Community Pneumonia"};
    QTest::newRow("general") << "pneu" << true << true << both;
    QTest::newRow("general ignores Start") << "PNEU" << true << true << both;
    QTest::newRow("start") << "pneu" << false << true << QStringList{"Pneumonia"};
    QTest::newRow("anywhere") << "pneu" << false << false << both;
    QTest::newRow("not trimmed") << "pneu " << true << true << QStringList{};
    QTest::newRow("inner blank kept") << "y pneu" << true << true << QStringList{"Community Pneumonia"};
    // Neither the query nor the name is trimmed: " tons" meets " Tonsillitis " at its very first
    // character, the blank.
    QTest::newRow("start with a leading blank") << " tons" << false << true << QStringList{" Tonsillitis "};
    QTest::newRow("empty offers all") << "" << false << true << fixture().names();
    QTest::newRow("nothing") << "zzz" << true << true << QStringList{};
}

void TestGuides::suggestions() {
    QFETCH(QString, query);
    QFETCH(bool, general);
    QFETCH(bool, start);
    QFETCH(QStringList, expected);
    QCOMPARE(diseaseSuggestions(fixture().names(), query, general, start), expected);
}

// The name is tried as it stands first, and only then trimmed and capitalised. Were it capitalised
// at once, "acute gout" would become "Acute gout", which is not a key.
void TestGuides::treatmentText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("listed") << "Pneumonia"
                            << "Treatment for Pneumonia:\n\n# Antibiotic\nR/ Augmentin 1 g tab";
    QTest::newRow("typed in lower case") << "pneumonia"
                                         << "Treatment for Pneumonia:\n\n# Antibiotic\nR/ Augmentin 1 g tab";
    // A key that starts in lower case is listed, so it must be found as it stands.
    QTest::newRow("listed in lower case") << "acute gout"
                                          << "Treatment for acute gout:\n\nR/ Colchicine 0.5 mg";
    QTest::newRow("listed with blanks") << " Tonsillitis "
                                        << "Treatment for  Tonsillitis :\n\nR/ Amoxil";
    // Not a key as typed; trimmed and capitalised it becomes "Community Pneumonia", which is, and
    // the heading shows that key rather than what was typed.
    QTest::newRow("blanks, not listed so") << "  community Pneumonia "
                                           << "Treatment for Community Pneumonia:\n\nR/ Zithromax";
    QTest::newRow("absent") << " asthma "
                            << "Treatment for Asthma not found.";
}

void TestGuides::treatmentText() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(treatmentTextFor(fixture(), name), expected);
}

// Leading blanks are skipped, then a capital R must be followed by a slash, with or without a
// blank between them. "R Brufen" has no slash and "r/ Brufen" no capital, so both stay plain.
void TestGuides::lineKinds_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<TreatmentLineKind>("kind");
    QTest::newRow("R/") << "R/ Augmentin" << TreatmentLineKind::Prescribed;
    QTest::newRow("R / with leading blanks") << "   R / Brufen" << TreatmentLineKind::Prescribed;
    QTest::newRow("lower-case r") << "r/ Brufen" << TreatmentLineKind::Plain;
    QTest::newRow("heading") << "  # Antibiotic" << TreatmentLineKind::Heading;
    QTest::newRow("R alone") << "R Brufen" << TreatmentLineKind::Plain;
    QTest::newRow("empty") << "" << TreatmentLineKind::Plain;
    QTest::newRow("dose line") << "   1 tab every 8 hours" << TreatmentLineKind::Plain;
}

void TestGuides::lineKinds() {
    QFETCH(QString, line);
    QFETCH(TreatmentLineKind, kind);
    QCOMPARE(treatmentLineKind(line), kind);
}

// The selected name is trimmed and capitalised before the lookup, so "asthma " finds "Asthma", and
// the text ends where "Reference" begins.
void TestGuides::readingTexts_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("info"); // else instructions
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("text");
    QTest::newRow("info cut at the reference") << "asthma " << true << true << "Airway disease.\n";
    // The cut falls at the first character here. The text is empty, yet found stays true, because
    // the entry exists.
    QTest::newRow("info that begins with the reference") << "Gout" << true << true << "";
    QTest::newRow("info absent") << "Scabies" << true << false << "Information for Scabies not found.";
    QTest::newRow("info not a text") << "Migraine" << true << false << "Information for Migraine not found.";
    QTest::newRow("instructions") << "asthma" << false << true
                                  << "Instructions for Asthma:\n\nUse the inhaler.\n";
    // The entry for Gout is an object but has no "content", which counts the same as no entry at
    // all.
    QTest::newRow("instructions without content")
        << "Gout" << false << false << "Instructions for Gout not found.";
}

void TestGuides::readingTexts() {
    QFETCH(QString, selected);
    QFETCH(bool, info);
    QFETCH(bool, found);
    QFETCH(QString, text);
    // The two assets differ in shape: the information maps a name straight to its text, the
    // instructions map it to an object whose "content" holds the text.
    const Json infoAsset = json::parse(QByteArray(
        R"({"Asthma":"Airway disease.\nReference: GINA","Gout":"Reference: x","Migraine":["x"]})"));
    const Json instructionsAsset = json::parse(
        QByteArray(R"({"Asthma":{"content":"Use the inhaler.\nReference: leaflet"},"Gout":{"text":"x"}})"));
    const ReadingText got =
        info ? diseaseInfoText(infoAsset, selected) : diseaseInstructionsText(instructionsAsset, selected);
    QCOMPARE(got.found, found);
    QCOMPARE(got.text, text);
}

void TestGuides::imageSearchAddress_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks") << "Community acquired pneumonia";
    QTest::newRow("ampersand") << "Hand, foot & mouth disease";
    QTest::newRow("hash") << "Grade #2 burns";
    QTest::newRow("plus") << "HIV+ TB";
    QTest::newRow("equals and percent") << "q=1 100%";
    QTest::newRow("non-Latin") << "التهاب اللوزتين";
}

void TestGuides::imageSearchAddress() {
    QFETCH(QString, name);
    // The configured address already has one parameter and ends in "q=", so the name has to arrive
    // as the value of q and leave "ia" as it was.
    const TestEnv env(QString(),
                      [](AppConfig& c) { c.imageSearchUrl = "https://search.example/images?ia=images&q="; });
    const QUrl url = imageSearchUrl(name);
    QVERIFY(url.isValid());
    QCOMPARE(url.host(), QString("search.example"));
    // An unescaped "#" would start a fragment: "Grade #2 burns" would reach the server as "Grade "
    // alone.
    QVERIFY(!url.hasFragment());
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue("ia"), QString("images"));
    // The server reads "+" as a blank, so it must travel escaped.
    QCOMPARE(query.queryItemValue("q", QUrl::FullyDecoded), name);
    // Looks at the encoded form of everything after the first "q=". For "HIV+ TB" the plus sign
    // must not appear there as itself.
    QVERIFY(!url.toString(QUrl::FullyEncoded).section("q=", 1).contains('+'));
    QCOMPARE(imageSearchTitle(name), "Image Search: " + name);
}

namespace {

// The test server keeps bodies, behaviours and request counts by path, so this must equal the path
// the Egypt manager asks for.
const QString kRemotePath = QStringLiteral("/refs/heads/main/prescriptions.json");

} // namespace

void TestGuides::managerOpening_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("known");
    QTest::newRow("no folder") << QStringList{} << false;
    QTest::newRow("stored file") << QStringList{"prescriptions.json"} << true;
    // Leftovers of an interrupted download are not the file, whatever the folder lists first.
    QTest::newRow("only leftovers") << QStringList{"prescriptions.json.part", "prescriptions.json.download",
                                                   "a.json"}
                                    << false;
    QTest::newRow("leftovers beside the file") << QStringList{"a.json", "prescriptions.json"} << true;
}

void TestGuides::managerOpening() {
    QFETCH(QStringList, files);
    QFETCH(bool, known);
    const QString folder = prescriptionsFolder(PrescriptionCountry::Egypt);
    for (const QString& f : files)
        writeRaw(folder + "/" + f, encipher(kPlain));
    // The manager looks at the folder while it is constructed, so the files have to be written
    // before this line.
    PrescriptionsFileManager m(PrescriptionCountry::Egypt, _env->services().network());
    QCOMPARE(m.statusText(), known ? QString("File already exists.") : QString());
    QCOMPARE(m.showsDeleteButton(), known);
    QCOMPARE(m.downloadedFile(), known ? prescriptionsFilePath(PrescriptionCountry::Egypt) : QString());

    // Delete removes the stored file and nothing else.
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    m.deleteFiles();
    // One message for one call, whether or not there was something to delete.
    QCOMPARE(firstArgumentTexts(snack),
             QStringList{known ? "File deleted successfully." : "No file found to delete."});
    QCOMPARE(m.statusText(), firstArgumentTexts(snack).first());
    // What should remain is the list the row started with, less the stored file, sorted to agree
    // with the order filesIn() gives.
    QStringList left = files;
    left.removeAll("prescriptions.json");
    left.sort();
    QCOMPARE(filesIn(folder), left);
    QVERIFY(!m.showsDeleteButton());
}

void TestGuides::managerDownloadAndDelete() {
    const QByteArray body = encipher(kPlain);
    _server->setBody(kRemotePath, body);
    PrescriptionsFileManager m(PrescriptionCountry::Egypt, _env->services().network());
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    QList<double> seen;
    // Progress is recorded at each change signal and checked for its range after the download,
    // since a comparison macro in the lambda would only leave the lambda.
    connect(&m, &DataFileManager::changed, this, [&] { seen << m.progress(); });
    m.download();
    // download() returns while the transfer is still under way. The test then has to run the event
    // loop, which QTRY_VERIFY does while it waits.
    QVERIFY(m.isBusy() && m.isDownloading());
    QCOMPARE(m.statusText(), QString("Downloading..."));
    QTRY_VERIFY(!m.isBusy());
    QCOMPARE(m.statusText(), QString("File successfully downloaded and saved."));
    QVERIFY(m.isWritten() && !m.isDownloading() && !m.downloadFailed() && m.showsDeleteButton());
    QCOMPARE(m.writingText(), QString("Writing to storage: 100.00%"));
    for (double p : seen)
        QVERIFY(p >= 0 && p <= 1);
    // Success is told by the status line only; the snack bar is for failures and deletions.
    QVERIFY(firstArgumentTexts(snack).isEmpty());
    QCOMPARE(filesIn(prescriptionsFolder(PrescriptionCountry::Egypt)), QStringList{"prescriptions.json"});
    // The bytes are stored as they were served, still enciphered; reading them is the loader's
    // work.
    QCOMPARE(readFile(prescriptionsFilePath(PrescriptionCountry::Egypt)), body);
    QVERIFY(loadPrescriptionsFile(PrescriptionCountry::Egypt).ok());
    QCOMPARE(loadPrescriptionsFile(PrescriptionCountry::Saudi).status, PrescriptionsLoad::Status::Missing);

    // Deleting keeps the full bar and the written line until the next action.
    m.deleteFiles();
    QCOMPARE(m.statusText(), QString("File deleted successfully."));
    QVERIFY(!QFile::exists(prescriptionsFilePath(PrescriptionCountry::Egypt)));
    QVERIFY(!m.showsDeleteButton() && m.isWritten());
    QCOMPARE(m.progress(), 1.0);

    // Downloaded again, then with the file there Download fetches nothing: the bar and the lines are
    // that check's, which wrote nothing (no "Writing to storage: 100.00%" left from the download).
    m.download();
    QTRY_VERIFY(!m.isBusy());
    QVERIFY(m.isWritten() && m.showsDeleteButton());
    // Two requests so far: the first download and the one after the deletion.
    QCOMPARE(_server->requestCount(kRemotePath), 2);
    m.download();
    // No waiting here: with the file present the answer is ready when download() returns, and the
    // request count stays at two.
    QVERIFY(!m.isBusy());
    QCOMPARE(m.statusText(), QString("File already exists."));
    QCOMPARE(_server->requestCount(kRemotePath), 2);
    QVERIFY(!m.isWritten() && !m.isDownloading() && !m.downloadFailed() && m.showsDeleteButton());
    QCOMPARE(m.progress(), 0.0);
}

// A status of 0, a cut of -1 and no drop leave the answer an ordinary 200, so each row departs
// from a good download in one respect.
void TestGuides::failedDownloadStoresNothing_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("cutAfter");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QByteArray>("body");
    const QByteArray good = encipher(kPlain);
    QTest::newRow("404") << 404 << qint64(-1) << false << good;
    QTest::newRow("500") << 500 << qint64(-1) << false << good;
    QTest::newRow("cut short") << 0 << qint64(64) << false << good;
    QTest::newRow("dropped") << 0 << qint64(-1) << true << good;
    QTest::newRow("200 with an error page")
        << 0 << qint64(-1) << false << QByteArray("<html>Not Found</html>");
    // Properly enciphered and valid JSON, but a list instead of an object, so only the format
    // check can refuse it.
    QTest::newRow("200 with another format") << 0 << qint64(-1) << false << encipher(R"([{"Name":"x"}])");
}

void TestGuides::failedDownloadStoresNothing() {
    QFETCH(int, status);
    QFETCH(qint64, cutAfter);
    QFETCH(bool, drop);
    QFETCH(QByteArray, body);
    _server->setBody(kRemotePath, body);
    TestHttpServer::Behaviour b;
    b.status = status;
    b.cutAfterBytes = cutAfter;
    b.dropBeforeBody = drop;
    _server->setBehaviour(kRemotePath, b);

    PrescriptionsFileManager m(PrescriptionCountry::Egypt, _env->services().network());
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    m.download();
    QTRY_VERIFY(!m.isBusy());
    QCOMPARE(m.statusText(), QString("Download failed"));
    QVERIFY(m.downloadFailed() && !m.isDownloading() && !m.isWritten() && !m.showsDeleteButton());
    // One short message for every kind of failure; the six rows can't be told apart by what the
    // user sees.
    QCOMPARE(firstArgumentTexts(snack), QStringList{"Error"});
    QCOMPARE(filesIn(prescriptionsFolder(PrescriptionCountry::Egypt)),
             QStringList{}); // no partial file either

    // "Retry Download" downloads again instead of finding a partial file.
    _server->clearBehaviours();
    // The last two rows served a bad body, so a good one has to be put back as well before the
    // retry can succeed.
    _server->setBody(kRemotePath, encipher(kPlain));
    m.retryDownload();
    QTRY_VERIFY(!m.isBusy());
    QCOMPARE(m.statusText(), QString("File successfully downloaded and saved."));
    QVERIFY(!m.downloadFailed());
}

void TestGuides::checkedBodyReplacesStoredFile_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("replaces");
    QTest::newRow("prescription file") << encipher(R"({"Otitis externa":"R/ Otosporin"})") << true;
    QTest::newRow("error page") << QByteArray("404: Not Found") << false;
    QTest::newRow("cut short") << encipher(kPlain).chopped(4) << false;
    // Whole files of another kind never replace the prescriptions.
    QTest::newRow("no prescriptions") << encipher("{}") << false;
    QTest::newRow("a list") << encipher("[]") << false;
    // A single entry whose value is a number: one value that is not a text is enough to refuse the
    // whole file.
    QTest::newRow("a mind-map package of one map") << encipher(R"({"a map":5})") << false;
}

// Asks the check alone, without manager or server; failedDownloadStoresNothing() shows what the
// manager does with a refusal.
void TestGuides::checkedBodyReplacesStoredFile() {
    QFETCH(QByteArray, body);
    QFETCH(bool, replaces);
    // What the manager's download lets through: only a whole prescription file replaces the stored one.
    QCOMPARE(checkPrescriptionsFile(body).ok(), replaces);
}

// Runs with a QCoreApplication, which supplies the event loop the downloads need, and without a
// display. The moc output is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestGuides)
#include "tst_guides.moc"
