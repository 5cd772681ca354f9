// The Multi Drug Calculator's favourites over their seven files: which file a drug's form uses, the
// set-up, the check and the dialog's list (file order, a stop at an unreadable file), its filter and the
// drug a favourite adds.

#include "core/dose/multidrugfavourites.h"
#include "core/dose/multidruglist.h"
#include "core/storage/paths.h"
#include "tst_dose.h"

#include <QDir>
#include <QFile>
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

private:
    std::unique_ptr<QTemporaryDir> _dir;
};

QTEST_GUILESS_MAIN(TestMultiDrugFavourites)
#include "tst_multidrugfavourites.moc"
