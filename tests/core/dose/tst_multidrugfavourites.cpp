// The Multi Drug Calculator's favourites over their seven files: which file a drug's form uses, the
// set-up, the check and the dialog's list (file order, a stop at an unreadable file), its filter and the
// drug a favourite adds; the calculator's suggestions as an item model with the hearts' favourites.

#include "core/dose/multidrugfavourites.h"
#include "core/dose/multidruglist.h"
#include "core/dose/multidrugsuggestionmodel.h"
#include "core/storage/paths.h"
#include "testenv.h"
#include "tst_dose.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

QString favourites(const QString& file) {
    return Paths::documents() + QStringLiteral("/favorites/") + file;
}

void writeFile(const QString& file, const QByteArray& text) {
    QDir().mkpath(Paths::documents() + QStringLiteral("/favorites"));
    QFile f(favourites(file));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QByteArray readFile(const QString& file) {
    settleWrites();
    QFile f(favourites(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two drugs of the same trade name in two lists: the first one loaded is the one a favourite means.
const char kAllDrugs[] = R"([
  {"Trade_Name":"Calpol","Active_Name":"Paracetamol","conc":"24",
   "sourceFile":"assets/calc_names/all syrup names without vitamins.json"},
  {"Trade_Name":"Vidrop","Active_Name":"Cholecalciferol","sourceFile":"assets/calc_names/vitamins.json"},
  {"Trade_Name":"Adol","Active_Name":"Paracetamol","sourceFile":"assets/calc_names/supp.json"},
  {"Trade_Name":"Adol","Active_Name":"Other","sourceFile":"assets/calc_names/oraldrops.json"},
  {"Trade_Name":"Smecta","Active_Name":"Diosmectite","conc":3,"sourceFile":"assets/calc_names/sachets.json"}
])";

} // namespace

class TestMultiDrugFavourites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        Paths::redirectForTests(_dir->path());
    }
    void cleanup() {
        Paths::redirectForTests(QString());
        _dir.reset();
    }

    void fileOfForm_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("file");
        QTest::newRow("syrups") << "all syrup names without vitamins.json"
                                << "fav_calc_all_syrup.json";
        QTest::newRow("syrups with vitamins") << "all syrup names.json"
                                              << "fav_calc_all_syrup.json";
        QTest::newRow("vitamins") << "vitamins.json"
                                  << "";
        QTest::newRow("infusions") << "all infusions.json"
                                   << "fav_calc_infusions.json";
        QTest::newRow("vials") << "allvials.json"
                               << "fav_calc_injections.json"; // not the selection page's
        QTest::newRow("inhalers") << "inhalers.json"
                                  << "fav_calc_inhalers.json";
        QTest::newRow("drops") << "oraldrops.json"
                               << "fav_calc_drops.json";
        QTest::newRow("suppositories") << "supp.json"
                                       << "fav_calc_supp.json";
        QTest::newRow("sachets") << "sachets.json"
                                 << "fav_calc_sachets.json";
    }
    void fileOfForm() {
        QFETCH(QString, list);
        QFETCH(QString, file);
        QCOMPARE(multiDrugFavouriteFileOf(calcNamesPath(qPrintable(list))), file);
    }

    // The set-up makes the seven files and leaves what exists; the check and the list read them in order.
    void filesAndOrder() {
        writeFile("fav_calc_sachets.json", R"({"Smecta":"Smecta"})");
        writeFile("fav_calc_iinjections.json", R"({"Cefotax":"Cefotax"})");
        QVERIFY(ensureMultiDrugFavourites().ok());
        for (const QString& file : multiDrugFavouriteFiles()) {
            if (file != QLatin1String("fav_calc_sachets.json"))
                QCOMPARE(readFile(file), QByteArray("{}"));
        }
        QCOMPARE(readFile("fav_calc_sachets.json"), QByteArray(R"({"Smecta":"Smecta"})"));
        QVERIFY(isMultiDrugFavourite("Smecta"));
        QVERIFY(!isMultiDrugFavourite("Cefotax")); // the injections selection page's file is not read

        writeFile("fav_calc_drops.json", R"({"Adol":"Adol","Zinc":"Zinc"})");
        writeFile("fav_calc_supp.json", R"({"Adol":"Adol"})");
        writeFile("fav_calc_all_syrup.json", R"({"Vidrop":"Vidrop"})");
        QCOMPARE(fetchMultiDrugFavourites(), QStringList({"Vidrop", "Adol", "Zinc", "Smecta", "Adol"}));

        // A file that holds no object ends the list and the check there.
        writeFile("fav_calc_drops.json", "not json");
        QCOMPARE(fetchMultiDrugFavourites(), QStringList({"Vidrop"}));
        QVERIFY(!isMultiDrugFavourite("Smecta"));
        QVERIFY(isMultiDrugFavourite("Vidrop"));
    }

    void filter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("activeNames");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"Calpol", "Gone", "Adol", "Smecta"};
        QTest::newRow("empty keeps all, unknown too") << "" << false << all;
        QTest::newRow("trade names, any case") << "ADO" << false << QStringList{"Adol"};
        QTest::newRow("active names") << "paracet" << true << QStringList{"Calpol", "Adol"};
        QTest::newRow("trade text with active names on") << "cta" << true << QStringList{};
        QTest::newRow("unknown drops out") << "o" << false << QStringList{"Calpol", "Adol"};
    }
    void filter() {
        QFETCH(QString, text);
        QFETCH(bool, activeNames);
        QFETCH(QStringList, shown);
        const Json all = J(kAllDrugs);
        QCOMPARE(filterMultiDrugFavourites({"Calpol", "Gone", "Adol", "Smecta"}, text, activeNames, all),
                 shown);
    }

    // A favourite names its first record: its active name, its file and the drug it adds.
    void favouriteRecords() {
        const Json all = J(kAllDrugs);
        QCOMPARE(favouriteActiveName(all, "Adol"), QStringLiteral("Paracetamol"));
        QCOMPARE(favouriteActiveName(all, "Gone"), QStringLiteral("N/A"));
        QCOMPARE(multiDrugFavouriteFileFor(all, "Adol"), QStringLiteral("fav_calc_supp.json"));
        QCOMPARE(multiDrugFavouriteFileFor(all, "Vidrop"), QString());
        QCOMPARE(multiDrugFavouriteFileFor(all, "Gone"), QString());

        // Added from the bundled lists: a new record of the first one, once.
        MultiDrugList list;
        list.loadAll();
        QCOMPARE(list.addFavourite("No such drug"), std::nullopt);
        QVERIFY(list.added().empty());
        const Json& first = list.allDrugs()[0];
        const QString name = json::displayText(first["Trade_Name"]);
        QCOMPARE(list.addFavourite(name), std::nullopt);
        QCOMPARE(list.addFavourite(name), std::optional<QString>(name + " is already added."));
        QCOMPARE(int(list.added().size()), 1);
        QVERIFY(list.added()[0]["sourceFile"] == first["sourceFile"]);
        QCOMPARE(list.added()[0].contains("conc"), first.contains("conc")); // never made up
        QCOMPARE(list.selectedDrugs()[0].activeName, json::displayText(first["Active_Name"]));
    }

    // The suggestions as rows: each row shows its record; the favourites come from the seven files
    // once asked for, again with every new set of rows, and a save made here changes every row of its
    // name without a read.
    void suggestionModel() {
        MultiDrugList list;
        list.loadAll();
        const Json& all = list.allDrugs();
        QVERIFY(all.size() > 10);
        MultiDrugSuggestionModel model(list);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSuggestions(list.suggestions(QString(), SearchMode{}));
        QCOMPARE(model.rowCount(), int(all.size()));
        const int last = model.rowCount() - 1;
        const Json& r = all[size_t(last)];
        const QModelIndex row = model.index(last);
        QCOMPARE(row.data(MultiDrugSuggestionModel::TradeNameRole).toString(),
                 json::displayText(r["Trade_Name"]));
        QCOMPARE(row.data(MultiDrugSuggestionModel::ActiveNameRole).toString(),
                 json::displayText(r["Active_Name"]));
        QCOMPARE(row.data(MultiDrugSuggestionModel::SourceFileRole).toString(),
                 json::displayText(r["sourceFile"]));
        QCOMPARE(row.data(Qt::ToolTipRole).toString(), titleOfNameList(json::displayText(r["sourceFile"])));
        QCOMPARE(model.recordAt(last), last);
        QCOMPARE(model.recordAt(last + 1), -1);

        // Not read before the page shows: nothing is made and no heart is filled.
        const QString sachet = json::displayText(r["Trade_Name"]); // the last list read: sachets
        QCOMPARE(json::displayText(r["sourceFile"]), calcNamesPath("sachets.json"));
        writeFile("fav_calc_sachets.json", "{\"" + sachet.toUtf8() + "\":\"x\"}");
        model.setSuggestions(list.suggestions(QString(), SearchMode{}));
        QVERIFY(!QFile::exists(favourites("fav_calc_supp.json")));
        QVERIFY(!row.data(MultiDrugSuggestionModel::FavouriteRole).toBool());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.readFavourites();
        QCOMPARE(readFile("fav_calc_supp.json"), QByteArray("{}"));
        QVERIFY(model.index(last).data(MultiDrugSuggestionModel::FavouriteRole).toBool());
        QVERIFY(!model.index(0).data(MultiDrugSuggestionModel::FavouriteRole).toBool());
        QCOMPARE(changed.count(), 1);

        // A save made here: only the rows of that name change.
        changed.clear();
        const QString first = json::displayText(all[0]["Trade_Name"]);
        model.setFavourite(first, true);
        QVERIFY(model.index(0).data(MultiDrugSuggestionModel::FavouriteRole).toBool());
        QVERIFY(changed.count() >= 1);
        for (const QList<QVariant>& signal : changed)
            QCOMPARE(signal[0].toModelIndex().data().toString(), first);
        changed.clear();
        model.setFavourite(first, true); // already so: no change
        QCOMPARE(changed.count(), 0);

        // A new search reads the files again: an unreadable file ends the reading there.
        writeFile("fav_calc_all_syrup.json", "not json");
        model.setSuggestions(list.suggestions(sachet, SearchMode{}));
        QVERIFY(model.rowCount() >= 1);
        for (int i = 0; i < model.rowCount(); ++i)
            QVERIFY(!model.index(i).data(MultiDrugSuggestionModel::FavouriteRole).toBool());
        writeFile("fav_calc_all_syrup.json", "{}");
        model.setSuggestions(list.suggestions(sachet, SearchMode{}));
        bool found = false;
        for (int i = 0; i < model.rowCount(); ++i)
            found |= model.index(i).data(MultiDrugSuggestionModel::FavouriteRole).toBool();
        QVERIFY(found);
    }

private:
    std::unique_ptr<QTemporaryDir> _dir;
};

QTEST_GUILESS_MAIN(TestMultiDrugFavourites)
#include "tst_multidrugfavourites.moc"
