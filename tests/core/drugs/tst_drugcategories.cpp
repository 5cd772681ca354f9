// The drug-category rules: the type-ahead suggestions, the leaflet addresses and their fallback, the
// loader of a category asset, and the leaflet download with its fallback and progress.

#include "core/config/downloadlimits.h"
#include "core/drugs/drugcategories.h"
#include "core/drugs/leafletloader.h"
#include "core/net/httpclient.h"
#include "fakes/platformfakes.h"
#include "testcipher.h"
#include "testenv.h"
#include "testhttpserver.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvanex;

// Needed for the mode column of suggestions_data(), which hands a whole SearchMode to each row.
Q_DECLARE_METATYPE(tolvanex::SearchMode)

namespace {

// Five records, each with a purpose: the two ingredients in both orders, a trade name with a
// leading blank, a registration number that is a JSON number, a null field, and a record without a
// trade name. The expected lists below depend on this order and on the blank. The double
// backslashes are JSON escapes, as the raw string leaves them alone.
const char* const kRecords = R"json([
    {"Trade Name": "Augmentin 1 g", "Generics": "Amoxicillin 875 mg + Clavulanic acid 125 mg", "Registration No": "10311/2012", "PDF Path": "D:\\L\\Augmentin 1g.pdf"},
    {"Trade Name": "Amoclawin", "Generics": "Clavulanic acid + Amoxicillin", "Registration No": "20455/2019"},
    {"Trade Name": " Panadol", "Generics": "Paracetamol", "Registration No": 12478},
    {"Trade Name": "Panadol Extra", "Generics": null, "Registration No": "12479/2016"},
    {"Generics": "Zinc oxide", "Registration No": "C-1/2021"}
])json";

// Turns row numbers into trade names in the order given, so a comparison checks the ranking as
// well as the hits. The record without a trade name shows up as "null".
QStringList tradeNames(const CategoryDataSet& set, const std::vector<int>& rows) {
    QStringList out;
    for (int r : rows)
        out << categoryText(set.record(r), kTradeNameKey);
    return out;
}

// A mode that searches one field only, either at its start or anywhere in it. The general search
// has to be switched off by hand, since startingAt() alone is what the tests use for a general
// search.
SearchMode fieldMode(const char* field, bool start) {
    SearchMode m = SearchMode::startingAt(QString::fromLatin1(field));
    m.generalSearch = false;
    m.searchFromBeginning = start;
    return m;
}

// A body framed as a PDF document, n bytes long.
QByteArray pdfOf(int n) {
    // The head has 9 bytes and the tail 7, so pdfOf(100) holds 84 filler bytes. A length below 16
    // leaves no room for the frame, and the result would then be longer than asked for.
    const QByteArray head = "%PDF-1.7\n";
    const QByteArray tail = "\n%%EOF\n";
    return head + QByteArray(n - head.size() - tail.size(), 'p') + tail;
}

} // namespace

// QTest runs the slots in the order they are declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once for each row. All of them run on one object, so
// the clock is shared and keeps its time from one test to the next; tests may rely on how far they
// move it, not on its value.
class tst_drugcategories : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void suggestions_data();
    void suggestions();
    void cosmeticsOrderFindsByGenerics();
    void recordShapes();
    void leafletLinks_data();
    void leafletLinks();
    void fallbackEncodesOnce_data();
    void fallbackEncodesOnce();
    void percentStaysWithinBounds();
    void viewerErrorTexts_data();
    void viewerErrorTexts();
    void leafletFromPrimary_data();
    void leafletFromPrimary();
    void leafletFallsBackOnce();
    void leafletFailureTexts();
    void leafletWithoutLength();
    void onlyAWholePdfIsTheLeaflet_data();
    void onlyAWholePdfIsTheLeaflet();
    void endlessLeafletEnds_data();
    void endlessLeafletEnds();
    void stalledLeafletEnds_data();
    void stalledLeafletEnds();

private:
    FakeClock _clock; // moves only when a test moves it
};

void tst_drugcategories::suggestions_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<SearchMode>("mode");
    QTest::addColumn<QStringList>("expected");
    const SearchMode general = SearchMode::startingAt(QString::fromLatin1(kTradeNameKey));
    QTest::newRow("empty lists all") << QString() << general
                                     << QStringList{"Augmentin 1 g", "Amoclawin", " Panadol", "Panadol Extra",
                                                    "null"};
    // Blanks are not the same as an empty query: the empty one lists every record, this one finds
    // nothing.
    QTest::newRow("blanks list none") << QStringLiteral("   ") << general << QStringList{};
    // The order of the words counts. Augmentin names amoxicillin before clavulanic acid and is
    // found; Amoclawin has the same two the other way round and is not.
    QTest::newRow("general by generics")
        << QStringLiteral("amox clav") << general << QStringList{"Augmentin 1 g"};
    // A number is searched as its text; five digits forgive one slip, as any word does.
    QTest::newRow("general by number")
        << QStringLiteral("12478") << general << QStringList{" Panadol", "Panadol Extra"};
    // A missing or null field reads "null", in searching as everywhere else.
    QTest::newRow("missing reads null")
        << QStringLiteral("null") << general << QStringList{"Panadol Extra", "null"};
    QTest::newRow("anywhere in generics") << QStringLiteral("amox") << fieldMode(kGenericsKey, false)
                                          << QStringList{"Augmentin 1 g", "Amoclawin"};
    // Amoclawin also contains amoxicillin, but its generics begin with "Clavulanic", so only the
    // search anywhere finds it.
    QTest::newRow("start in generics")
        << QStringLiteral("amox") << fieldMode(kGenericsKey, true) << QStringList{"Augmentin 1 g"};
    // The blank is part of both the query and the stored name. " pan" finds only the name that
    // starts with a blank, and "pan" in the next row only the one that does not, so trimming
    // either side would break these rows.
    QTest::newRow("start with a leading blank")
        << QStringLiteral(" pan") << fieldMode(kTradeNameKey, true) << QStringList{" Panadol"};
    QTest::newRow("start without the blank")
        << QStringLiteral("pan") << fieldMode(kTradeNameKey, true) << QStringList{"Panadol Extra"};
}

// Parses the records anew for each row, then compares the suggestions by trade name. The field
// list is passed in by the caller, here with the generics second.
void tst_drugcategories::suggestions() {
    QFETCH(QString, query);
    QFETCH(SearchMode, mode);
    QFETCH(QStringList, expected);
    const CategoryDataSetPtr set = parseCategoryRecords(kRecords);
    const std::vector<std::string> fields = {kTradeNameKey, kGenericsKey, kRegistrationKey};
    QCOMPARE(tradeNames(*set, categorySuggestions(*set, query, mode, fields)), expected);
}

// The same search with the generics listed last. The ingredient must still be found, and the hit
// is the record without a trade name, hence the "null".
void tst_drugcategories::cosmeticsOrderFindsByGenerics() {
    const CategoryDataSetPtr set = parseCategoryRecords(kRecords);
    const SearchMode general = SearchMode::startingAt(QString::fromLatin1(kTradeNameKey));
    QCOMPARE(tradeNames(*set, categorySuggestions(*set, QStringLiteral("zinc"), general,
                                                  {kTradeNameKey, kRegistrationKey, kGenericsKey})),
             QStringList{"null"});
}

void tst_drugcategories::recordShapes() {
    // Refused with the category list's words, or the parser's.
    const auto refusal = [](const QByteArray& text) {
        // Returns the message of the JsonError, or an empty string when the text is accepted. Any
        // other exception passes through and fails the test.
        try {
            parseCategoryRecords(text);
        } catch (const JsonError& e) {
            return e.message();
        }
        return QString();
    };
    QCOMPARE(refusal(R"({"Trade Name": "x"})"),
             QStringLiteral("category list must be a JSON list, not object"));
    QCOMPARE(refusal(R"([{"Trade Name": "x"}, 3])"),
             QStringLiteral("category list holds an element that is not an object"));
    QString parserSays;
    // The parser's own message is fetched first and compared below, so the test demands that it is
    // passed on unchanged without fixing its wording here.
    try {
        json::parse(std::string_view(R"([{"Trade Name": "x"},])"));
    } catch (const JsonError& e) {
        parserSays = e.message();
    }
    QVERIFY(!parserSays.isEmpty());
    QCOMPARE(refusal(R"([{"Trade Name": "x"},])"), parserSays);
    // An empty list is a valid category with no records, not an error.
    QCOMPARE(parseCategoryRecords("[]")->size(), 0);

    // Every field reads, shows and is searched as the document has it.
    const QByteArray varied = R"([
        {"Trade Name": 12.50, "Generics": ["a", {"b": null}], "Registration No": true, "PDF Path": "x\\y.pdf"},
        {"Trade Name": "", "Generics": "\u00c9 Zinc", "Registration No": null, "PDF Path": null, "Extra": 1e3},
        {"Trade Name": "x", "Trade Name": "Last", "Registration No": -0, "PDF Path": 5}
    ])";
    // The same text is read twice: once as a category set and once as a plain JSON document with
    // an index built from it. The loops below demand that both give the same answers, so no
    // expected text has to be written out for odd values such as 12.50, -0, 1e3 or a key that
    // occurs twice.
    const CategoryDataSetPtr set = parseCategoryRecords(varied);
    const Json document = json::parse(varied);
    const auto oldIndex = SearchIndex::build(MatcherVariant::Ordered, document,
                                             {kTradeNameKey, kGenericsKey, kRegistrationKey});
    QCOMPARE(set->size(), int(document.size()));
    for (int r = 0; r < set->size(); ++r) {
        const Json& record = document[size_t(r)];
        // "Extra" stands in one record only and "None" in none, so keys outside the searched
        // fields are checked too, as is the "null" text for a missing one.
        for (const char* key :
             {kTradeNameKey, kGenericsKey, kRegistrationKey, kPdfPathKey, "Extra", "None"}) {
            const auto it = record.find(key);
            QCOMPARE(categoryText(set->record(r), key),
                     it == record.end() ? QStringLiteral("null") : json::textForm(*it));
        }
        // The link can be asked from a set's record or from a JSON object, and both ways must
        // agree, also where the path is null, missing or a number.
        QCOMPARE(leafletLinkFor(set->record(r), QStringLiteral("http://repo/")),
                 leafletLinkFor(record, QStringLiteral("http://repo/")));
        // The three fields are numbered in the order given to the index above. Positions of values
        // are not compared with each other, only whether a value is absent and what its text is,
        // so the two indexes may number their values differently.
        for (int f = 0; f < 3; ++f) {
            QCOMPARE(set->index->normalized(r, f), oldIndex->normalized(r, f));
            QCOMPARE(set->index->valueAt(r, f) == SearchIndex::kAbsent,
                     oldIndex->valueAt(r, f) == SearchIndex::kAbsent);
            QCOMPARE(set->index->valueText(set->index->valueAt(r, f)),
                     oldIndex->valueText(oldIndex->valueAt(r, f)));
        }
    }

    // A real encrypted file loads; a missing one and a broken one fail with their messages.
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.json"));
    QVERIFY(testcipher::writeFile(good, testcipher::encipher(kRecords)));
    const Result<CategoryDataSetPtr> loaded = loadCategoryAsset(good);
    QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
    QCOMPARE(loaded.value()->size(), 5);
    QVERIFY(!loadCategoryAsset(dir.filePath(QStringLiteral("missing.json"))).ok());
    // Here the failure comes back in the Result and is not thrown, unlike in
    // parseCategoryRecords() above. A caller has to check ok() before it takes the value.
    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    QVERIFY(testcipher::writeFile(broken, "QUJD"));
    const Result<CategoryDataSetPtr> failed = loadCategoryAsset(broken);
    QVERIFY(!failed.ok());
    QVERIFY(!failed.error().isEmpty());
}

void tst_drugcategories::leafletLinks_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("address"); // empty: no address
    const QString base = QStringLiteral("http://repo/main/leaf/");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no backslash") << QStringLiteral("Brufen.pdf") << base + "Brufen.pdf";
    // A name with "_" is encoded as a URI component; one without stands as it is.
    QTest::newRow("underscore and blank")
        << QStringLiteral("D:\\L\\Panadol Extra_500.pdf") << base + "Panadol%20Extra_500.pdf";
    QTest::newRow("blank, no underscore")
        << QStringLiteral("D:\\L\\Augmentin 1g.pdf") << base + "Augmentin 1g.pdf";
    QTest::newRow("arabic and underscore") << QStringLiteral("\u062F_1.pdf") << base + "%D8%AF_1.pdf";
    QTest::newRow("arabic, no underscore")
        << QStringLiteral("\u062F.pdf") << base + QStringLiteral("\u062F.pdf");
    // These marks and the underscore are the ones URI component encoding leaves alone, so the name
    // comes out unchanged even though the underscore switches the encoding on.
    QTest::newRow("kept marks") << QStringLiteral("it's(1)!~*_.pdf") << base + "it's(1)!~*_.pdf";
    // With an underscore the slash is encoded as well, so the whole name stays a single segment of
    // the address.
    QTest::newRow("slash and underscore") << QStringLiteral("x/y_1.pdf") << base + "x%2Fy_1.pdf";
    // An escape already in the name is never encoded again; a "%" that starts none is.
    QTest::newRow("escape and underscore") << QStringLiteral("a%20b_c.pdf") << base + "a%20b_c.pdf";
    QTest::newRow("escape, no underscore") << QStringLiteral("a%20b.pdf") << base + "a%20b.pdf";
    QTest::newRow("lone percent, no underscore") << QStringLiteral("50%.pdf") << base + "50%25.pdf";
    // An escape is a "%" with two hex digits after it. In "50%_b%2.pdf" the first "%" is followed
    // by "_" and the second by "2" and a dot, so neither is one; both become "%25", which gives
    // "50%25_b%252.pdf".
    QTest::newRow("lone percent and underscore") << QStringLiteral("50%_b%2.pdf") << base + "50%25_b%252.pdf";
    // "#" and "?" would end the path: escaped once, with or without "_".
    QTest::newRow("hash and question mark") << QStringLiteral("C:\\x\\a#b?c.pdf") << base + "a%23b%3Fc.pdf";
    QTest::newRow("hash, question mark and underscore")
        << QStringLiteral("a#b_?.pdf") << base + "a%23b_%3F.pdf";
    QTest::newRow("escaped hash") << QStringLiteral("a%23b.pdf") << base + "a%23b.pdf";
    // Names of folders: the request would leave the leaflet folder.
    QTest::newRow("dot") << QStringLiteral("C:\\x\\.") << QString();
    QTest::newRow("dot dot") << QStringLiteral("..") << QString();
    QTest::newRow("dot dot part") << QStringLiteral("../x.pdf") << QString();
    // The test for folder names must look at the decoded text: "%2E%2E" stands for "..", and
    // checking only the raw name would let it through.
    QTest::newRow("escaped dot dot") << QStringLiteral("%2E%2E") << QString();
    QTest::newRow("escaped dot dot and underscore") << QStringLiteral("%2e%2E/a_b.pdf") << QString();
    QTest::newRow("ends in a slash") << QStringLiteral("x/") << QString();
    QTest::newRow("ends in a backslash") << QStringLiteral("C:\\x\\") << QString();
}

void tst_drugcategories::leafletLinks() {
    QFETCH(QString, path);
    QFETCH(QString, address);
    // A missing link is turned into an empty string, so one column can hold both outcomes.
    const std::optional<QString> link = _generateRawLink(path, QStringLiteral("http://repo/"));
    QCOMPARE(link.value_or(QString()), address);
    // A record without the key, or with null, has no leaflet either.
    QVERIFY(!leafletLinkFor(Json::parse(R"({"Trade Name": "x"})"), QStringLiteral("http://repo/")));
    QVERIFY(!leafletLinkFor(Json::parse(R"({"PDF Path": null})"), QStringLiteral("http://repo/")));
}

void tst_drugcategories::fallbackEncodesOnce_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fallback");
    const QString base = QStringLiteral("http://second/main/");
    // The primary address already carries "%20". Encoding it again would give "%2520", which names
    // another file, so the escape has to stay as it is.
    QTest::newRow("blank") << QStringLiteral("D:\\Panadol Extra_500.pdf") << base + "Panadol%20Extra_500.pdf";
    QTest::newRow("escape") << QStringLiteral("a%20b.pdf") << base + "a%20b.pdf";
    // Without an underscore the primary address keeps the bare blank, and it is encoded only here,
    // on the way to the second address.
    QTest::newRow("blank, no underscore") << QStringLiteral("a b.pdf") << base + "a%20b.pdf";
    QTest::newRow("hash") << QStringLiteral("a#b.pdf") << base + "a%23b.pdf";
}

void tst_drugcategories::fallbackEncodesOnce() {
    QFETCH(QString, path);
    QFETCH(QString, fallback);
    // Every row has a path that yields a link, which the dereference relies on. The second address
    // keeps only the last segment and puts it under "main/", without the "leaf/" folder.
    const QString address = *_generateRawLink(path, QStringLiteral("http://repo/"));
    QCOMPARE(leafletFallbackUrl(address, QStringLiteral("http://second/")), fallback);
    // An address whose last segment decodes to a folder's name has no second address.
    for (const QString& up :
         {QStringLiteral("http://repo/main/leaf/%2E%2E"), QStringLiteral("http://repo/main/leaf/.")})
        QCOMPARE(leafletFallbackUrl(up, QStringLiteral("http://second/")), QString());
}

void tst_drugcategories::percentStaysWithinBounds() {
    QCOMPARE(LeafletLoader::percentOf(0, 0), 0);
    QCOMPARE(LeafletLoader::percentOf(5000, 0), 0); // no length announced: no division
    QCOMPARE(LeafletLoader::percentOf(5000, -1), 0);
    // 505 of 1000 is 50.5 percent, so the expected 51 shows rounding to the nearest whole number
    // and not cutting off.
    QCOMPARE(LeafletLoader::percentOf(505, 1000), 51);
    QCOMPARE(LeafletLoader::percentOf(1000, 1000), 100);
    QCOMPARE(LeafletLoader::percentOf(1500, 1000), 100); // a longer body stops at 100
}

void tst_drugcategories::viewerErrorTexts_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    // The description fits two cases, and the 404 must win, so the order in which the loader tries
    // them matters.
    QTest::newRow("404 before password")
        << QStringLiteral("HTTP 404 and Invalid password")
        << QStringLiteral("File not found (404). Please check the file URL.");
    QTest::newRow("password") << QStringLiteral("Invalid password")
                              << QStringLiteral("The provided password is incorrect. Please try again.");
    QTest::newRow("structure") << QStringLiteral("Invalid PDF structure")
                               << QStringLiteral(
                                      "The PDF file is invalid or corrupted. Please check the file.");
    // The match keeps to upper and lower case. A description that fits no case is quoted in the
    // general text, whose last blank is part of the expected value.
    QTest::newRow("case counts") << QStringLiteral("invalid password")
                                 << QStringLiteral(
                                        "An unexpected error occurred: invalid password. Please try again. ");
}

void tst_drugcategories::viewerErrorTexts() {
    QFETCH(QString, description);
    QFETCH(QString, text);
    QCOMPARE(LeafletLoader::viewerErrorText(description), text);
}

void tst_drugcategories::leafletFromPrimary_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("served"); // the file's path on the server
    // The server is asked by decoded path. In "a#b?c%d.pdf" the three marks must travel as "%23",
    // "%3F" and "%25"; a bare "#" or "?" would end the path early, and the server would see only
    // "a".
    QTest::newRow("hash, question mark, percent")
        << QStringLiteral("C:\\a#b?c%d.pdf") << QStringLiteral("/main/leaf/a#b?c%d.pdf");
    QTest::newRow("blank, no underscore")
        << QStringLiteral("D:\\L\\Augmentin 1g.pdf") << QStringLiteral("/main/leaf/Augmentin 1g.pdf");
    QTest::newRow("escape") << QStringLiteral("a%20b_c.pdf") << QStringLiteral("/main/leaf/a b_c.pdf");
    QTest::newRow("arabic") << QStringLiteral("\u062F.pdf") << QStringLiteral("/main/leaf/\u062F.pdf");
}

void tst_drugcategories::leafletFromPrimary() {
    QFETCH(QString, path);
    QFETCH(QString, served);
    TestHttpServer server;
    QVERIFY(server.listen());
    const QByteArray pdf = pdfOf(40000);
    server.setBody(served, pdf);
    HttpClient http;
    // The second repository is the same server under another folder, so one request list shows
    // both attempts.
    LeafletLoader loader(http, _clock, server.baseUrl() + "second/");
    QList<int> percents;
    connect(&loader, &LeafletLoader::changed, &loader, [&] { percents << loader.percent(); });
    QSignalSpy done(&loader, &LeafletLoader::finished);
    loader.load(*_generateRawLink(path, server.baseUrl()));
    QVERIFY(done.wait());
    QCOMPARE(done.first().first().toBool(), true);
    QCOMPARE(loader.document(), pdf);
    QCOMPARE(loader.percent(), 100);
    // The progress may repeat a value but must never go back while the body comes in.
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QCOMPARE(server.requests().size(), 1); // the name reached the server whole, and once
}

void tst_drugcategories::leafletFallsBackOnce() {
    TestHttpServer server;
    QVERIFY(server.listen());
    // Only the second address is registered, so the first one is answered with 404 and the loader
    // has to move on by itself.
    server.setBody(QStringLiteral("/second/main/Concor 5_mg.pdf"), pdfOf(100));
    HttpClient http;
    LeafletLoader loader(http, _clock, server.baseUrl() + "second/");
    QSignalSpy done(&loader, &LeafletLoader::finished);
    loader.load(*_generateRawLink(QStringLiteral("D:\\L\\Concor 5_mg.pdf"), server.baseUrl()));
    QVERIFY(done.wait());
    QCOMPARE(done.first().first().toBool(), true);
    QCOMPARE(loader.document(), pdfOf(100));
    // The reported address is that of the repository which delivered the leaflet, not the one
    // passed to load(). The request counts below use the decoded path, hence the blank there.
    QCOMPARE(loader.documentUrl().toString(QUrl::FullyEncoded),
             server.baseUrl() + "second/main/Concor%205_mg.pdf");
    QCOMPARE(server.requestCount(QStringLiteral("/main/leaf/Concor 5_mg.pdf")), 1);
    QCOMPARE(server.requestCount(QStringLiteral("/second/main/Concor 5_mg.pdf")), 1);
}

void tst_drugcategories::leafletFailureTexts() {
    // Neither repository holds it.
    TestHttpServer server;
    QVERIFY(server.listen());
    HttpClient http;
    {
        LeafletLoader loader(http, _clock, server.baseUrl() + "second/");
        QSignalSpy done(&loader, &LeafletLoader::finished);
        loader.load(server.baseUrl() + "main/leaf/none.pdf");
        QVERIFY(done.wait());
        QCOMPARE(loader.errorText(), LeafletLoader::kFailedText);
        QCOMPARE(server.requests().size(), 2); // the fallback once, no more
    }
    // A broken body on the fallback is a failure, not a connection problem.
    server.setBody(QStringLiteral("/second/main/cut.pdf"), QByteArray(10000, 'x'));
    TestHttpServer::Behaviour cut;
    // The announced body has 10000 bytes and the connection ends after 100. The first address has
    // no body at all, so this is the attempt that decides the text.
    cut.cutAfterBytes = 100;
    server.setBehaviour(QStringLiteral("/second/main/cut.pdf"), cut);
    {
        LeafletLoader loader(http, _clock, server.baseUrl() + "second/");
        QSignalSpy done(&loader, &LeafletLoader::finished);
        loader.load(server.baseUrl() + "main/leaf/cut.pdf");
        QVERIFY(done.wait());
        QCOMPARE(loader.errorText(), LeafletLoader::kFailedText);
        // The bytes that did arrive are not offered as a document.
        QVERIFY(loader.document().isEmpty());
    }
    // Nobody listens on either address.
    QTcpServer closed;
    // Listening for a moment makes the system pick a free port. Once closed, nothing answers
    // there, so both attempts are refused and the loader can tell a missing connection from a
    // missing file.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString dead = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    LeafletLoader loader(http, _clock, dead + "second/");
    QSignalSpy done(&loader, &LeafletLoader::finished);
    loader.load(dead + "main/leaf/x.pdf");
    QVERIFY(done.wait());
    QCOMPARE(loader.errorText(), LeafletLoader::kNoConnectionText);
}

void tst_drugcategories::leafletWithoutLength() {
    TestHttpServer server;
    QVERIFY(server.listen());
    server.setBody(QStringLiteral("/main/leaf/x.pdf"), pdfOf(30000));
    TestHttpServer::Behaviour behaviour;
    // Without a length there is nothing to divide by. The body comes in pieces of 4000 bytes, so
    // 30000 bytes take eight of them, and a page can follow the received bytes instead of a
    // percentage.
    behaviour.omitContentLength = true;
    behaviour.chunkBytes = 4000;
    server.setBehaviour(QStringLiteral("/main/leaf/x.pdf"), behaviour);
    HttpClient http;
    LeafletLoader loader(http, _clock, server.baseUrl() + "second/");
    QList<int> percents;
    qint64 lastReceived = 0;
    connect(&loader, &LeafletLoader::changed, &loader, [&] {
        percents << loader.percent();
        // Recorded while the load runs, so the test sees the count that listeners were told and
        // not merely the final state.
        lastReceived = qMax(lastReceived, loader.received());
    });
    QSignalSpy done(&loader, &LeafletLoader::finished);
    loader.load(server.baseUrl() + "main/leaf/x.pdf");
    QVERIFY(done.wait());
    QCOMPARE(loader.document().size(), 30000);
    QVERIFY(!loader.lengthKnown());
    // The percentage stays at 0 to the end, even though the whole body has arrived.
    QCOMPARE(lastReceived, 30000);
    for (int p : percents)
        QCOMPARE(p, 0);
}

void tst_drugcategories::onlyAWholePdfIsTheLeaflet_data() {
    QTest::addColumn<QByteArray>("primary"); // what the data repository answers with 200
    QTest::addColumn<bool>("withoutLength");
    QTest::addColumn<QString>("error"); // empty: the second repository's PDF is shown
    QTest::newRow("an HTML page") << QByteArray("<html><body>Sign in to continue</body></html>") << false
                                  << QString();
    QTest::newRow("an empty body") << QByteArray("") << false << QString();
    // The end marker is cut off here. At 12000 bytes the body is also past the 2500-byte limit of
    // this test, so the second half of the test expects the limit text for this row.
    QTest::newRow("cut short without a length") << pdfOf(20000).left(12000) << true << QString();
    // A proper PDF in every respect but its size: 3000 bytes against a limit of 2500.
    QTest::newRow("larger than the limit") << pdfOf(3000) << true << QString();
    QTest::newRow("a PDF followed by a page")
        << pdfOf(1500) + "<html><body>Sign in to continue</body></html>" << false << QString();
    QTest::newRow("a PDF followed by bytes") << pdfOf(1500) + QByteArray(20, 'x') << true << QString();
    // Taking 9 bytes off drops the second head, so this is one document with two end markers and
    // the word "trailer" after the last. Finding a marker somewhere is not enough; it has to close
    // the file.
    QTest::newRow("an earlier end marker")
        << pdfOf(1200) + pdfOf(600).mid(9) + "trailer" << false << QString();
}

// Only a whole PDF counts: any other 200 body is a failed fetch, so the second repository's leaflet is
// shown; past the size limit the transfer stops there.
void tst_drugcategories::onlyAWholePdfIsTheLeaflet() {
    QFETCH(QByteArray, primary);
    QFETCH(bool, withoutLength);
    TestHttpServer server;
    QVERIFY(server.listen());
    TestEnv env(server.baseUrl());
    // Starts from the current limits and changes the leaflet's alone. The override is a named
    // local, so it covers both loads of this test. The fallback of 2000 bytes has to stay below
    // the limit for the first load to succeed.
    DownloadLimits limits = DownloadLimits::current();
    limits.leaflet = 2500;
    const DownloadLimitsOverride limited(limits);
    server.setBody(QStringLiteral("/main/leaf/x.pdf"), primary);
    TestHttpServer::Behaviour b;
    b.omitContentLength = withoutLength;
    b.chunkBytes = 1000;
    server.setBehaviour(QStringLiteral("/main/leaf/x.pdf"), b);
    const QByteArray fallback = pdfOf(2000);
    server.setBody(QStringLiteral("/second/main/x.pdf"), fallback);
    HttpClient http;
    LeafletLoader loader(http, _clock, server.baseUrl() + "second/");
    QSignalSpy done(&loader, &LeafletLoader::finished);
    loader.load(server.baseUrl() + "main/leaf/x.pdf");
    QVERIFY(done.wait());
    QCOMPARE(done.first().first().toBool(), true);
    QCOMPARE(loader.document(), fallback);
    QCOMPARE(server.requestCount(QStringLiteral("/second/main/x.pdf")), 1);

    // The same body from both: the loader reports the failure, and the limit by name.
    server.setBody(QStringLiteral("/second/main/x.pdf"), primary);
    server.setBehaviour(QStringLiteral("/second/main/x.pdf"), b);
    // The same loader is used again once its first load has finished. The spy keeps both results,
    // so the last entry is read, and the document of the first load must be gone after the second
    // fails.
    loader.load(server.baseUrl() + "main/leaf/x.pdf");
    QVERIFY(done.wait());
    QCOMPARE(done.last().first().toBool(), false);
    QCOMPARE(loader.errorText(), primary.size() > 2500
                                     ? QString("The file is larger than the limit of 2500 bytes.")
                                     : LeafletLoader::kFailedText);
    QVERIFY(loader.document().isEmpty());
}

void tst_drugcategories::endlessLeafletEnds_data() {
    QTest::addColumn<int>("status"); // 0: a PDF answered with 200
    QTest::addColumn<QString>("error");
    QTest::newRow("a PDF") << 0 << QString("The file is larger than the limit of 4 MiB.");
    QTest::newRow("an error page") << 500 << LeafletLoader::kFailedText;
}

// A body that never ends, from both repositories: each attempt stops (at the size limit, or at an
// answer other than 200) and hangs up, so the load ends instead of reading on.
void tst_drugcategories::endlessLeafletEnds() {
    QFETCH(int, status);
    QFETCH(QString, error);
    TestHttpServer server;
    QVERIFY(server.listen());
    TestEnv env(server.baseUrl());
    DownloadLimits limits = DownloadLimits::current();
    // The limit of 4194304 bytes appears in the expected text as "4 MiB", while the 2500 of the
    // test above is given in plain bytes.
    limits.leaflet = 4 * 1024 * 1024;
    const DownloadLimitsOverride limited(limits);
    TestHttpServer::Behaviour endless;
    endless.endless = true;
    endless.status = status;
    for (const QString& path : {QStringLiteral("/main/leaf/x.pdf"), QStringLiteral("/second/main/x.pdf")}) {
        // This body alone has 32777 bytes, far below the limit, so only the endless behaviour can
        // carry the transfer past it.
        server.setBody(path, "%PDF-1.4 " + QByteArray(32 * 1024, 'p'));
        server.setBehaviour(path, endless);
    }
    HttpClient http;
    LeafletLoader loader(http, _clock, server.baseUrl() + "second/");
    QSignalSpy done(&loader, &LeafletLoader::finished);
    loader.load(server.baseUrl() + "main/leaf/x.pdf");
    QVERIFY(done.wait(30000));
    // Both attempts fail, but finished() is sent once for the whole load, after the second.
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().first().toBool(), false);
    QCOMPARE(loader.errorText(), error);
    QVERIFY(loader.document().isEmpty());
    // The bytes that pass the limit are not counted as received, so the loader never reports more
    // than it is allowed to take.
    QVERIFY(loader.received() <= limits.leaflet);
    QCOMPARE(server.requests().size(), 2);
    // Neither answer is read any further: both connections are hung up on (a busy machine may take a
    // few seconds to see it).
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 60000);
}

void tst_drugcategories::stalledLeafletEnds_data() {
    QTest::addColumn<bool>("answered"); // the head is sent, then the body comes a byte a minute
    QTest::addColumn<QString>("error");
    QTest::newRow("no answer") << false << LeafletLoader::kNoConnectionText;
    QTest::newRow("a body that hardly moves") << true << LeafletLoader::kFailedText;
}

// A transfer that stops moving (no answer, or a body far too slow to end) fails once the stall period
// passes on the program's clock, and so does the second repository's: the load ends with its text.
void tst_drugcategories::stalledLeafletEnds() {
    QFETCH(bool, answered);
    QFETCH(QString, error);
    TestHttpServer server;
    QVERIFY(server.listen());
    QTcpServer silent; // takes the connection and never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    int connections = 0;
    // Each connection is taken and kept open without an answer. Making the sockets children of the
    // server keeps them until the test ends; closing one earlier would look like a lost connection
    // and not like silence.
    connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket* taken = silent.nextPendingConnection()) {
            taken->setParent(&silent);
            ++connections;
        }
    });
    const QString base =
        answered ? server.baseUrl() : QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort());
    TestHttpServer::Behaviour slow;
    slow.chunkBytes = 1;
    // The next byte is a real minute away, so during the test the received count stays at 1 and
    // only the fake clock can end the attempt.
    slow.chunkDelayMs = 60000;
    for (const QString& path : {QStringLiteral("/main/leaf/x.pdf"), QStringLiteral("/second/main/x.pdf")}) {
        server.setBody(path, pdfOf(5000));
        server.setBehaviour(path, slow);
    }
    HttpClient http;
    LeafletLoader loader(http, _clock, base + "second/");
    QSignalSpy done(&loader, &LeafletLoader::finished);
    loader.load(base + "main/leaf/x.pdf");
    int attempt = 0;
    for (const QString& path : {QStringLiteral("/main/leaf/x.pdf"), QStringLiteral("/second/main/x.pdf")}) {
        // Each attempt is under way (answered: its first byte is in) before the clock moves past it.
        ++attempt;
        // The request count belongs to this path, so a received count of 1 left from the first
        // attempt cannot be taken for the second one's first byte.
        if (answered)
            QTRY_VERIFY(loader.received() == 1 && server.requestCount(path) == 1);
        else
            QTRY_COMPARE(connections, attempt);
        QVERIFY(done.isEmpty());
        // The status tells the two cases apart: connecting until an answer has come, loading after
        // that.
        QCOMPARE(loader.status(), answered ? LeafletLoader::kLoadingText : LeafletLoader::kConnectingText);
        // Stops one millisecond short of the stall period; the loader must still be busy with the
        // same address. The one added below completes the period. The second attempt goes through
        // the same steps, so it has a full period of its own and does not inherit the time used up
        // by the first.
        _clock.ms += LeafletLoader::kStallMs - 1; // not yet
        QTest::qWait(0);
        QVERIFY(done.isEmpty());
        QCOMPARE(loader.documentUrl().path(), path);
        _clock.ms += 1;
        if (path.startsWith(QLatin1String("/main")))
            QTRY_COMPARE(loader.documentUrl().path(), QStringLiteral("/second/main/x.pdf"));
    }
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done.first().first().toBool(), false);
    QCOMPARE(loader.errorText(), error);
    QVERIFY(!loader.isLoading());
    if (answered)
        QTRY_COMPARE(server.openConnections(), 0); // both hung up on
}

// Runs the class without a GUI application. The moc output is included below because the class
// with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_drugcategories)
#include "tst_drugcategories.moc"
