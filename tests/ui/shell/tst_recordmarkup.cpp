// Data is shown as text on every page that shows records: a record full of markup reaches each page,
// and no label, text view or row draws it as markup (no bold, no colour, no picture loaded).

#include "core/dose/selecteddrugstate.h"
#include "core/drugs/drugdataset.h"
#include "core/guides/conditions.h"
#include "core/guides/prescriptions.h"
#include "core/storage/paths.h"
#include "testcipher.h"
#include "testenv.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/common/favouritesdialog.h"
#include "ui/dict/dictionarypage.h"
#include "ui/drugs/customsetdialogs.h"
#include "ui/drugs/drugdetailspage.h"
#include "ui/drugs/druglistpage.h"
#include "ui/drugs/prescriptionpricedialog.h"
#include "ui/guides/conditionspage.h"
#include "ui/guides/diseasetreatmentscreen.h"
#include "ui/kit/plaintext.h"
#include "uitesthelpers.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

using namespace tolvanex;

namespace {

// Interpreted, this reads "BoldCure X" in bold and red, with a picture; shown as text, it keeps its
// angle brackets. The file-name form has no slash, since a slash ends a path.
const QString kMarkup = QStringLiteral("<b>Bold</b>Cure <font color=red>X</font><img src=\"x.png\">");
// Left unclosed, the tags still parse: interpreted, this too begins "BoldCure", so one needle
// serves both forms.
const QString kFileMarkup = QStringLiteral("<b>Bold<i>Cure <font color=red>X");
// A tag stands between "Bold" and "Cure" in both sources ("Bold</b>Cure", "Bold<i>Cure"), so this
// run of letters turns up only once a surface has parsed the markup.
const QString kInterpreted = QStringLiteral("BoldCure");

// What the user reads on every text surface below root.
QStringList shownTexts(const QWidget* root) {
    QStringList texts;
    // Parsing and reading back drops the tags, as drawing would: "<b>Bold</b>Cure" comes out as
    // "BoldCure".
    const auto asText = [](const QString& html) {
        QTextDocument doc;
        doc.setHtml(html);
        return doc.toPlainText();
    };
    // A label's text() is its source even when it is drawn as rich text, so drawsMarkup() decides
    // whether the source is parsed first. Tooltips are added as their source.
    for (const QLabel* l : root->findChildren<QLabel*>())
        texts << (drawsMarkup(l) ? asText(l->text()) : l->text()) << l->toolTip();
    // toPlainText() reads the view's document, where any markup has already been parsed, so no
    // conversion is needed here.
    for (const QTextEdit* t : root->findChildren<QTextEdit*>())
        texts << t->toPlainText();
    for (const QPlainTextEdit* t : root->findChildren<QPlainTextEdit*>())
        texts << t->toPlainText();
    for (const QLineEdit* e : root->findChildren<QLineEdit*>())
        texts << e->text();
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>())
        texts << b->text();
    // Items are not widgets, so findChildren() can't reach them and each list is walked by row.
    for (const QListWidget* list : root->findChildren<QListWidget*>())
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
    return texts;
}

// The record reached the surface as text, and nothing drew it as markup.
bool showsAsText(const QWidget* root, const QString& markup = kMarkup) {
    const QStringList texts = shownTexts(root);
    bool reached = false;
    for (const QString& t : texts) {
        // One interpreted text fails the whole surface, even if the raw markup also shows
        // elsewhere on it. The warning names the text, since the caller's QVERIFY reports only
        // false.
        if (t.contains(kInterpreted)) {
            qWarning("drawn as markup: %s", qPrintable(t));
            return false;
        }
        reached |= t.contains(markup);
    }
    // Without this, a page that dropped the record or stayed empty would pass for having drawn no
    // markup.
    if (!reached)
        qWarning("the record never showed");
    return reached;
}

} // namespace

// Each test feeds kMarkup in through the data a page reads, opens the page or dialog in a real
// window, and passes its root widget to showsAsText().
class TestRecordMarkup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        _env = std::make_unique<TestEnv>();
        _w = makeTestWindow();
    }
    void cleanup() {
        // The window goes first, while the services its pages were given still exist. The selected
        // drug lives outside this fixture, so it is reset separately.
        _w = {};
        _env.reset();
        dose::resetSelectedDrugState();
    }

    void drugPages() {
        // Dumping gives a quoted JSON string with the quotes of src="x.png" escaped, so it can be
        // spliced in as a value or as a key.
        const QByteArray m = json::dump(Json(kMarkup.toStdString()));
        const QByteArray egypt = "[{\"Name\":" + m + ",\"Price\":" + m + ",\"Active_Ingredient\":" + m +
                                 ",\"Category\":" + m + ",\"Company\":" + m +
                                 "},{\"Name\":\"Other\",\"Active_Ingredient\":" + m + ",\"Category\":" + m +
                                 "}]";
        // Here the markup is also a field name, so a page that prints keys is tested as well as
        // one that prints values.
        const QByteArray saudi = "[{\"Trade Name\":" + m + ",\"Public price\":" + m +
                                 ",\"Scientific Name\":" + m + "," + m + ":" + m +
                                 "},{\"Trade Name\":\"Other\",\"Scientific Name\":" + m + "}]";
        for (const DrugDataSetPtr& set : {parseDrugDataSet(DrugCountry::Egypt, egypt, "ds_1.json"),
                                          parseDrugDataSet(DrugCountry::Saudi, saudi, "sds_1.json")}) {
            Page* details = createDrugDetailsPage(_env->services(), set, 0);
            _w.nav->push(details);
            QTRY_VERIFY(details->isVisible());
            QVERIFY(showsAsText(details));

            // The list's title is markup too, and it holds both records, 0 and 1.
            auto* list = new DrugListPage(_env->services(), set, DrugList{kMarkup, {0, 1}});
            _w.nav->push(list);
            QTRY_VERIFY(list->isVisible());
            QVERIFY(showsAsText(list));

            // The set dialog's rows and notes, the price lines, and the stored sets' file names.
            std::vector<Json> records{set->records[0].toJson()};
            auto* setDialog =
                new CustomDrugSetDialog(_w.window.get(), _env->services(), set->country, records);
            setDialog->open();
            QVERIFY(showsAsText(setDialog));
            auto* prices = new PrescriptionPriceDialog(_w.window.get(), set->country, records);
            prices->open();
            QVERIFY(showsAsText(prices));
            const QString folder = customsets::setFolder(set->country);
            QVERIFY(QDir().mkpath(folder));
            // The file stays empty: only its name matters. A "/" in the name would be taken as a
            // folder, which is why kMarkup with its "</b>" can't be used.
            QFile stored(folder + "/" + kFileMarkup + ".txt");
            QVERIFY(stored.open(QIODevice::WriteOnly));
            stored.close();
            auto* sets = new CustomSetsDialog(_w.window.get(), set->country, {stored.fileName()});
            sets->open();
            // The name lacks kMarkup's closing tag, so the default needle would never be found.
            QVERIFY(showsAsText(sets, kFileMarkup));
            // The dialogs close in the reverse of their opening order, and the pages are popped,
            // so the second country starts from a bare window. The casts give the list one element
            // type.
            for (ModalOverlay* d : {static_cast<ModalOverlay*>(sets), static_cast<ModalOverlay*>(prices),
                                    static_cast<ModalOverlay*>(setDialog)})
                d->dismiss();
            _w.nav->popToFirst();
        }
    }

    void favouritesAndCalculator() {
        auto* favourites = new FavouritesDialog(_w.window.get(), {kMarkup}, [](const QString&) {});
        favourites->open();
        QVERIFY(showsAsText(favourites));
        favourites->dismiss();

        // Set before the page is constructed, so the values are there whenever it reads them.
        globalAllSyrupTradeName = kMarkup;
        globalAllSyrupDrugName = kMarkup;
        auto* calculator = new ped_actual_dose_calculation_all_syrup;
        _w.nav->push(calculator);
        QTRY_VERIFY(calculator->isVisible());
        QVERIFY(showsAsText(calculator));
    }

    void guides() {
        const QByteArray m = json::dump(Json(kMarkup.toStdString()));
        // One entry with the markup as both key and value: the key is what chooseCondition() is
        // given below.
        const QByteArray texts = "{" + m + ":" + m + "}";
        auto prescriptions = std::make_shared<const Prescriptions>(Prescriptions::fromJson(texts));
        auto asset = std::make_shared<const Json>(json::parse(texts.toStdString()));
        auto* disease = new DiseaseTreatmentScreen(PrescriptionCountry::Egypt, prescriptions, asset, asset);
        auto* conditions =
            new ConditionsScreen(std::make_shared<const ConditionsData>(ConditionsData::fromJson(texts)));
        // The screens are bodies, not pages, so each gets a Page to be pushed in. Visibility is
        // checked straight after each push, before the next page covers it.
        for (QWidget* screen : {static_cast<QWidget*>(disease), static_cast<QWidget*>(conditions)}) {
            auto* page = new Page;
            page->setBody(screen);
            _w.nav->push(page);
            QTRY_VERIFY(screen->isVisible());
        }
        disease->chooseCondition(kMarkup);
        conditions->chooseCondition(kMarkup);
        // This screen now lies under the second page, but findChildren() reaches hidden widgets
        // too, so its texts can still be read.
        QVERIFY(showsAsText(disease));
        QVERIFY(showsAsText(conditions));
    }

    void dictionaries() {
        const QByteArray m = json::dump(Json(kMarkup.toStdString()));
        const QString rps = Paths::inDocuments("rps.json");
        const QString abbr = Paths::inDocuments("abbr.json");
        // The two files differ in shape: the first maps a word to an object with a type and a
        // definition, the second maps it straight to a string.
        for (const auto& [path, plain] :
             {std::pair{rps, "[{" + m + ":{\"type\":" + m + ",\"definition\":" + m + "}}]"},
              std::pair{abbr, "[{" + m + ":" + m + "}]"}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Written enciphered, and before the pages below are constructed with these paths.
            f.write(testcipher::encipher(plain));
        }
        for (DictionaryPage* page : {static_cast<DictionaryPage*>(new dict_rps(nullptr, rps)),
                                     static_cast<DictionaryPage*>(new dict_abbr(nullptr, abbr))}) {
            _w.nav->push(page);
            // The entry must have been loaded before it can be chosen, and the wait allows for a
            // load that ends after the push.
            QTRY_COMPARE(page->dictData().size(), 1);
            page->choose(kMarkup);
            QVERIFY(showsAsText(page));
        }
    }

private:
    // Declared before the window, so it is destroyed after it, matching the order in cleanup().
    std::unique_ptr<TestEnv> _env;
    TestWindow _w;
};

QTEST_MAIN(TestRecordMarkup)
#include "tst_recordmarkup.moc"
