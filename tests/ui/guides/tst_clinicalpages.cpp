// The conditions page with its category browser and web look-ups, the favourite hearts of the
// prescription pages, the conditions page and the lab page, the lab page and its report presets.

#include "core/common/favouritesfile.h"
#include "core/guides/categories.h"
#include "core/guides/conditions.h"
#include "core/guides/labvalues.h"
#include "core/guides/prescriptions.h"
#include "core/guides/weblookup.h"
#include "core/storage/paths.h"
#include "drugtestdata.h"
#include "testenv.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/searchcontrols.h"
#include "ui/guides/categorysearchdialog.h"
#include "ui/guides/conditionspage.h"
#include "ui/guides/diseasetreatmentscreen.h"
#include "ui/guides/labpage.h"
#include "ui/guides/labpresetspage.h"
#include "ui/guides/prescriptionbutton.h"
#include "ui/guides/prescriptionspage.h"
#include "ui/guides/treatmentview.h"
#include "ui/guides/weblookuppages.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/glassmenu.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/theme.h"
#include "ui/kit/typeaheadfield.h"
#include "ui/shell/routes.h"
#include "uitesthelpers.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrlQuery>

using namespace tolvanex;
using namespace tolvanex::testdata;

namespace {

// Gives the most recently listed open dialog as a T. The result is null both when no dialog is
// open and when the last one is of another type, so callers check it before use.
template <typename T> T* topDialog(QWidget* window) {
    const QList<ModalOverlay*> open = ModalOverlay::openDialogs(window);
    return open.isEmpty() ? nullptr : qobject_cast<T*>(open.last());
}

// Dismisses the dialogs open in the window, then waits for the list to empty, as a dismissed
// dialog may stay listed for a while. QTRY_VERIFY returns from this helper alone: a failure is
// recorded, but the calling test runs on.
void closeAll(QWidget* window) {
    for (ModalOverlay* d : ModalOverlay::openDialogs(window))
        d->dismiss();
    QTRY_VERIFY(ModalOverlay::openDialogs(window).isEmpty());
}

// Pushes a page and spins the event loop until its screen exists, which happens only once the data
// has loaded. The QVERIFY macros return without a value and so can't be used in a function that
// returns a pointer; a timeout gives null instead, and each caller must check it.
Conditions* openConditions(TestWindow& w) {
    auto* page = new Conditions;
    w.nav->push(page);
    if (!QTest::qWaitFor([&] { return page->screen() != nullptr; }))
        return nullptr;
    return page;
}

// Same contract as openConditions, but the sign of a finished load is a non-empty labData(), so a
// load that fails or yields no items ends in null after the timeout.
lab* openLab(TestWindow& w) {
    auto* page = new lab;
    w.nav->push(page);
    if (!QTest::qWaitFor([&] { return !page->labData().isEmpty(); }))
        return nullptr;
    return page;
}

// One entry per text block, blank ones included, so an index in this list is also the block number
// that blockColour takes.
QStringList blockTexts(QTextBrowser* browser) {
    QStringList out;
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// Reads the first fragment of the block alone, so the block must exist and hold text; a colour
// change later in the line goes unnoticed.
QColor blockColour(QTextBrowser* browser, int block) {
    const QTextBlock b = browser->document()->findBlockByNumber(block);
    return b.begin().fragment().charFormat().foreground().color();
}

QString favouritesPath(const QString& file) {
    return Paths::inDocuments("favorites/" + file);
}

// A file that can't be opened reads as an empty array, the same as an empty file.
QByteArray readBack(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, and
// once per row where a slot has a partner ending in _data. Rows therefore share no files through
// _env; what they could share are the globals that init() resets.
class TestClinicalPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void bundledGuideData();
    void conditionsScreen();
    void conditionsWebLookups();
    void conditionsFavouritesAndCategories();
    void hearts_data();
    void hearts();
    void prescriptionFavourites();
    void labPage();
    void labReports();
    void loadsOffThePageThread_data();
    void loadsOffThePageThread();

private:
    // Lives for one test or one data row. The tests take the services and the root folder from it,
    // so it must exist before a page is made.
    std::unique_ptr<TestEnv> _env;
};

// Sets up a fresh environment and puts the page globals back to their starting values. The two
// addresses point at the local machine, and conditionsWebLookups compares titles and queries built
// from them and from medicalSite, so a change here must be matched there.
void TestClinicalPages::init() {
    _env = std::make_unique<TestEnv>(QString(), [](AppConfig& c) {
        c.imageSearchUrl = "http://127.0.0.1:9/images?q=";
        c.webSearchUrl = "http://127.0.0.1:9/search?q=";
        c.medicalSite = "medscape.com";
    });
    // These variables outlive the pages by design: conditionsScreen relies on a second page
    // picking up the earlier choice. Without this reset, a choice made in one test would show up
    // in the next.
    globalSelectedCondition.clear();
    globalConditionSearchFromBeginning = true;
    selectedLabItem.clear();
    globalEgyptDiseaseSelection = {};
    globalSaudiDiseaseSelection = {};
}

// Runs after the test function has returned, so its local TestWindow is already destroyed when the
// environment goes.
void TestClinicalPages::cleanup() {
    _env.reset();
}

void TestClinicalPages::bundledGuideData() {
    // The shipped files agree: every category names a condition of the treatment file, and every
    // report preset opens as an object.
    const Result<ConditionsData> conditionsFile = ConditionsData::load();
    // The result is tested before value() is taken, and the error text goes into the failure
    // message.
    QVERIFY2(conditionsFile, qPrintable(conditionsFile.error()));
    const ConditionsData& conditions = conditionsFile.value();
    // The sizes here and below are lower bounds, so the shipped files can grow without a change to
    // the test.
    QVERIFY(conditions.size() >= 200);
    const CategoryMap categories = loadCategories();
    QVERIFY(categories.size() >= 10);
    for (const auto& [category, names] : categories) {
        for (const QString& n : names)
            QVERIFY2(conditions.contains(n), qPrintable(category + ": " + n));
    }
    const Result<LabData> labData = LabData::load();
    QVERIFY2(labData, qPrintable(labData.error()));
    QVERIFY(labData->size() >= 50);
    for (const QString& path : labReportFiles()) {
        const Result<LabReport> report = loadLabReport(path);
        QVERIFY2(report && !report->isEmpty(), qPrintable(path + ": " + report.error()));
    }
    QVERIFY(namedRoutes().size() > 0);
    // The flag gathers matches over the whole route list, so the position of "/lab" doesn't
    // matter.
    bool hasLab = false;
    for (const NamedRoute& r : namedRoutes())
        hasLab |= r.name == "/lab";
    QVERIFY(hasLab);
}

// Follows one condition from a misspelt search to coloured treatment text, then opens a second
// page to see which state carries over.
void TestClinicalPages::conditionsScreen() {
    TestWindow w = makeTestWindow();
    Conditions* page = openConditions(w);
    QVERIFY(page);
    QCOMPARE(page->title(), QString("Conditions"));
    ConditionsScreen* screen = page->screen();
    QVERIFY(screen->generalSearch());
    QVERIFY(!screen->treatmentView()->isVisible());

    TypeAheadField* field = screen->searchField();
    field->setFocus();
    // The missing "u" is deliberate: the search must still offer "Community acquired pneumonia"
    // for a near miss.
    field->setText("pnemonia");
    field->refreshSuggestions();
    QVERIFY(field->suggestions().contains("Community acquired pneumonia"));
    // Emitting the field's own signal stands in for a click on the suggestion, so the page's
    // handler runs without any list geometry.
    Q_EMIT field->suggestionSelected("Community acquired pneumonia");
    QCOMPARE(globalSelectedCondition, QString("Community acquired pneumonia"));
    QTextBrowser* text = screen->treatmentView()->browser();
    const QStringList lines = blockTexts(text);
    QCOMPARE(lines.value(0), QString("Treatment options for Community acquired pneumonia:"));
    // indexOf gives -1 for a missing line. The check below asks for more than 0, not just for a
    // hit, because the line at prescribed - 1 is read later and must exist.
    const int prescribed = int(lines.indexOf("# Amoxicillin 1 g cap"));
    QVERIFY2(prescribed > 0, qPrintable(lines.join('|')));
    const QColor amber = blockColour(text, prescribed);
    // The expected colour is taken from lineFormat and the current theme instead of a literal, so
    // a change of palette doesn't break the test, while a line classed as the wrong kind does.
    QCOMPARE(amber,
             TreatmentView::lineFormat(TreatmentLineKind::Prescribed, Theme::current()).foreground().color());
    QVERIFY(amber != blockColour(text, prescribed - 1)); // the heading above it
    QVERIFY(contrastRatio(amber, Theme::current().background) >= 4.5);

    // Start is kept for the run; reopening shows an empty area, the switch on, the heart on the choice.
    globalConditionSearchFromBeginning = false;
    page = openConditions(w); // a second page of the family, as a workspace tab opens one
    QVERIFY(page);
    QVERIFY(page->screen()->treatmentText().isEmpty());
    QVERIFY(page->screen()->generalSearch());
    // The heart takes its name from the selection kept in globalSelectedCondition, although the
    // treatment area of the new page is empty.
    QCOMPARE(page->screen()->heart()->name(), QString("Community acquired pneumonia"));
    QVERIFY(!page->screen()->searchControls()->mode().searchFromBeginning);
}

// With nothing chosen, both look-ups must refuse with a message and push no page; with awkward
// names, the address must carry the name unchanged.
void TestClinicalPages::conditionsWebLookups() {
    TestWindow w = makeTestWindow();
    Conditions* page = openConditions(w);
    QVERIFY(page);
    ConditionsScreen* screen = page->screen();
    // Kept as the baseline: it shows that the refused look-ups pushed nothing, and later that the
    // pop has finished.
    const int depth = w.nav->depth();
    screen->openMoreInfo();
    screen->openImageSearch();
    QCOMPARE(w.nav->depth(), depth);
    // The whole history is compared, so order and count matter too. The two messages differ in
    // wording, "condition" for more information and "disease" for images.
    QCOMPARE(SnackBar::history(w.window.get()),
             (QStringList{"Please select a condition first", "Please select a disease first"}));

    // A name with "&", "#" or "+" is searched for exactly: nothing of it leaks into other parameters
    // or a fragment.
    const QString name = "Hand, foot & mouth disease";
    screen->chooseCondition(name);
    screen->openMoreInfo();
    auto* info = qobject_cast<InfoSearchPageConditions*>(w.nav->top());
    QVERIFY(info);
    const QUrlQuery query(info->address());
    // An unescaped "&" would cut the value at "Hand, foot " and make " mouth disease" a second
    // item, giving a size of 2.
    QCOMPARE(query.queryItems().size(), 1);
    QCOMPARE(query.queryItemValue("q", QUrl::FullyDecoded), "site:medscape.com " + name);
    // The title reads as typed, not percent-encoded.
    QCOMPARE(info->title(), "Search: http://127.0.0.1:9/search?q=site:medscape.com " + name);
    w.nav->pop();
    // The pop may take time to finish. The next look-up must start from the old depth, or top()
    // could still be the page being left.
    QTRY_COMPARE(w.nav->depth(), depth);
    screen->chooseCondition("C# + D");
    screen->openImageSearch();
    auto* images = qobject_cast<ImageSearchPagePres*>(w.nav->top());
    QVERIFY(images);
    QCOMPARE(images->title(), QString("Image Search: C# + D"));
    // A raw "#" would end the query after "C" and turn the rest into the fragment.
    QVERIFY(images->address().fragment().isEmpty());
    QCOMPARE(QUrlQuery(images->address()).queryItemValue("q", QUrl::FullyDecoded), QString("C# + D"));
    // QUrlQuery leaves a literal "+" alone, so the comparison above would pass for an unescaped
    // one as well. Servers commonly read "+" in a query as a space, hence the check for the
    // encoded form "%2B" in the address itself.
    QVERIFY(images->address().toString(QUrl::FullyEncoded).contains("%2B"));
}

// Three ways to a treatment text without typing in the page: a pick from the categories, a
// favourite from the dialog, and a favourite that the treatment file lacks.
void TestClinicalPages::conditionsFavouritesAndCategories() {
    TestWindow w = makeTestWindow();
    Conditions* page = openConditions(w);
    QVERIFY(page);
    ConditionsScreen* screen = page->screen();

    // Categories: the filter keeps matching conditions only; a pick shows the text alone and closes.
    CategorySearchDialog* categories = screen->showCategories();
    QVERIFY(categories);
    QVERIFY(categories->tree()->topLevelItemCount() >= 10);
    // The toolkit's default dialog size: the window less the dialog margins (40 and 24).
    QTRY_COMPARE(categories->panel()->size(), w.window->size() - QSize(80, 48));
    // Upper case on purpose, as the filter must ignore case; the loop below checks what is left in
    // each category.
    categories->searchField()->setText("OTITIS");
    for (const auto& [category, names] : categories->shown()) {
        for (const QString& n : names)
            QVERIFY2(n.contains("otitis", Qt::CaseInsensitive), qPrintable(n));
    }
    QVERIFY(categories->tree()->topLevelItemCount() >= 2); // also listed under Paediatrics
    categories->pick("Otitis externa");
    // The pick closes the dialog by itself; the test doesn't dismiss it.
    QTRY_VERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());
    QCOMPARE(globalSelectedCondition, QString("Otitis externa"));
    QCOMPARE(screen->treatmentText(), screen->conditions().text("Otitis externa"));

    // Favourites: a stored name shows its text alone; one no longer in the file leaves the selection.
    writeRaw(favouritesPath("conditions.json"), R"({"Gone away":"Gone away","Migraine":"Migraine"})");
    screen->openFavourites();
    auto* dialog = topDialog<FavouritesDialog>(w.window.get());
    QVERIFY(dialog);
    QCOMPARE(dialog->names(), (QStringList{"Gone away", "Migraine"}));
    dialog->done(QString("Migraine"));
    // Closing the dialog with a name leads to the choice, possibly only after the event loop has
    // run, hence the wait. The checks after it rely on the choice having been made.
    QTRY_COMPARE(globalSelectedCondition, QString("Migraine"));
    QCOMPARE(screen->treatmentText(), screen->conditions().text("Migraine"));
    QVERIFY(screen->heart()->isFavourite());
    // Called directly, without the dialog. The text area changes to the "not found" line while the
    // global keeps "Migraine", so text and selection differ from here on.
    screen->chooseFavourite("Gone away");
    QCOMPARE(globalSelectedCondition, QString("Migraine"));
    QCOMPARE(screen->treatmentText(), QString("Treatment options for Gone away not found."));
    closeAll(w.window.get());
}

// One row per kind of heart, giving its file, its confirmation and that message's duration in
// milliseconds. The lab row has a null emptyName, which hearts() reads as "no message at all" when
// the heart has no name.
void TestClinicalPages::hearts_data() {
    QTest::addColumn<int>("family"); // 0 conditions, 1 Egypt, 2 Saudi Arabia, 3 lab
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("emptyName");
    QTest::addColumn<int>("ms");
    const QString disease = "This disease has been added to your favorites!";
    const QString select = "Please select a disease first!";
    QTest::newRow("conditions") << 0 << "conditions.json" << disease << select << 500;
    QTest::newRow("Egypt") << 1 << "prescriptions.json" << disease << select << 500;
    QTest::newRow("Saudi Arabia") << 2 << "prescriptionsKSA.json" << disease << select << 500;
    QTest::newRow("lab") << 3 << "favoritelabitem.json"
                         << "This lab item has been added to your favorites!" << QString() << 1000;
}

// Runs the same steps for the four kinds of heart. The steps build on one another through a single
// favourites file: absent, valid, unreadable, and finally impossible to write because its folder
// is gone.
void TestClinicalPages::hearts() {
    QFETCH(int, family);
    QFETCH(QString, file);
    QFETCH(QString, added);
    QFETCH(QString, emptyName);
    QFETCH(int, ms);
    // Returns a heart without a parent. The caller must hand it to host, which then owns it and
    // brings it into the window whose snack bars are read.
    auto make = [&](const QString& name) -> FavouriteHeart* {
        switch (family) {
        case 0:
            return new PrescriptionButton(PrescriptionButton::forConditions(), name);
        case 1:
            return new PrescriptionButton(PrescriptionButton::forCountry(PrescriptionCountry::Egypt), name);
        case 2:
            return new PrescriptionButton(PrescriptionButton::forCountry(PrescriptionCountry::Saudi), name);
        default:
            return new LabButton(name);
        }
    };
    TestWindow w = makeTestWindow();
    // Being a child of the window, host is deleted along with it, and the hearts with host.
    auto* host = new QWidget;
    host->setParent(w.window.get());
    host->show();
    const QString path = favouritesPath(file);

    // Nothing chosen: nothing stored, the heart unchanged.
    FavouriteHeart* empty = make(QString());
    empty->setParent(host);
    empty->show();
    empty->click();
    // Checked straight after the click: the file must not exist at all, not even as an empty
    // object.
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(SnackBar::history(w.window.get()), emptyName.isEmpty() ? QStringList{} : QStringList{emptyName});

    // The look comes from the stored file.
    writeRaw(path, R"({"Stored":"Stored"})");
    FavouriteHeart* stored = make("Stored");
    stored->setParent(host);
    stored->show();
    QVERIFY(stored->isFavourite());

    // An unreadable file is kept aside, never replaced by the tapped name alone.
    writeRaw(path, "{not json");
    FavouriteHeart* heart = make("Item & more");
    heart->setParent(host);
    heart->show();
    QVERIFY(!heart->isFavourite());
    heart->click();
    settleWrites(); // the heart has its answer
    QVERIFY(heart->isFavourite());
    // The new file holds the tapped name alone, as nothing could be read from the old one. The "&"
    // in the name must come back unchanged as both key and value.
    QVERIFY(json::parse(readBack(path)) == Json({{"Item & more", "Item & more"}}));
    // The name given to the kept copy isn't laid down here. Any other file in the same folder with
    // the exact old bytes counts.
    bool kept = false;
    for (const QFileInfo& f : QDir(QFileInfo(path).path()).entryInfoList(QDir::Files))
        kept |= f.absoluteFilePath() != QFileInfo(path).absoluteFilePath() &&
                readBack(f.absoluteFilePath()) == "{not json";
    QVERIFY(kept);
    const QList<SnackBarMessage> snacks = SnackBar::records(w.window.get());
    // Searched by text, as other messages may stand before or after the confirmation. The iterator
    // is compared with end() before it is dereferenced for the duration.
    const auto ack =
        std::find_if(snacks.begin(), snacks.end(), [&](const SnackBarMessage& m) { return m.text == added; });
    QVERIFY(ack != snacks.end());
    QCOMPARE(ack->durationMs, ms);

    // A save that fails leaves the heart as it was.
    QVERIFY(QDir(QFileInfo(path).path()).removeRecursively());
    writeRaw(QFileInfo(QFileInfo(path).path()).absoluteFilePath(), "a file where the folder was");
    // The heart is already a favourite, so this tap asks for removal. As the save fails, it must
    // still be a favourite afterwards.
    heart->click();
    settleWrites(); // the heart has its answer
    QVERIFY(heart->isFavourite());
    QVERIFY(SnackBar::history(w.window.get())
                .last()
                .startsWith(family == 3 ? "Error updating favorites: " : "Error updating prescriptions: "));
}

// Both files are written before the page is built, so that the load finds them. The prescriptions
// must pass through encipher(), the form in which the page reads them; the favourites file is
// plain JSON.
void TestClinicalPages::prescriptionFavourites() {
    writeRaw(prescriptionsFilePath(PrescriptionCountry::Egypt),
             encipher(R"({"Pneumonia":"R/ Augmentin 1 g tab","acute gout":"R/ Colchicine"})"));
    writeRaw(favouritesPath("prescriptions.json"), R"({"acute gout":"acute gout","Typhoid":"Typhoid"})");
    TestWindow w = makeTestWindow();
    auto* page = new PrescriptionsPage(_env->services());
    w.nav->push(page);
    QTRY_VERIFY(page->screen());
    DiseaseTreatmentScreen* screen = page->screen();
    screen->chooseCondition("Pneumonia");
    // "Pneumonia" has a prescription but isn't among the stored favourites, so the click below
    // adds it instead of removing it.
    QVERIFY(!screen->heart()->isFavourite());
    screen->heart()->click();
    settleWrites(); // the heart has its answer
    QVERIFY(screen->heart()->isFavourite());
    // The Saudi family keeps its own file.
    QVERIFY(!QFileInfo::exists(favouritesPath("prescriptionsKSA.json")));

    screen->openFavourites();
    auto* dialog = topDialog<FavouritesDialog>(w.window.get());
    QVERIFY(dialog);
    // The two stored names keep their order and the new one goes to the end; a sorted list would
    // put "Pneumonia" before "Typhoid".
    QCOMPARE(dialog->names(), (QStringList{"acute gout", "Typhoid", "Pneumonia"}));
    // A stored lower-case key is found as it stands; its prescription shows without the header line.
    dialog->done(QString("acute gout"));
    QTRY_COMPARE(globalEgyptDiseaseSelection.globalSelectedDisease, QString("acute gout"));
    QCOMPARE(screen->treatmentText(), QString("R/ Colchicine"));
    QVERIFY(screen->heart()->isFavourite());
    // One the file lacks shows the "not found." line and keeps the selection.
    screen->chooseFavourite("Typhoid");
    QCOMPARE(globalEgyptDiseaseSelection.globalSelectedDisease, QString("acute gout"));
    QCOMPARE(screen->treatmentText(), QString("Treatment for Typhoid not found."));
    closeAll(w.window.get());
}

// Covers search, copy, choice and favourites on the lab page, ending with the way to the presets.
void TestClinicalPages::labPage() {
    TestWindow w = makeTestWindow();
    lab* page = openLab(w);
    QVERIFY(page);
    QCOMPARE(page->title(), QString("Lab"));
    // The heading is the item's name followed by ": ", so with no item chosen just the colon and
    // space remain.
    QCOMPARE(blockTexts(page->panel()).value(0), QString(": "));

    TypeAheadField* field = page->searchField();
    field->setFocus();
    field->setText("fasting");
    field->refreshSuggestions();
    // General search reaches the values: a range whose note says "fasting" finds its item.
    QVERIFY(field->suggestions().contains("Fasting blood glucose"));
    QVERIFY(field->suggestions().contains("Triglycerides")); // "Serum (fasting)"
    QVERIFY(field->isPopupVisible());

    // The copy icon copies the name and does not choose it.
    QGuiApplication::clipboard()->clear();
    const int row = int(field->suggestions().indexOf("Triglycerides"));
    QListWidget* list = field->suggestionList();
    // The row must be in view before its rectangles are read, because the clicks are sent to
    // viewport coordinates.
    list->scrollToItem(list->item(row));
    const QRect icon = field->rowActionRect(row);
    QVERIFY(!icon.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, icon.center());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Triglycerides"));
    QVERIFY(selectedLabItem.isEmpty());
    // The same row again, but 20 pixels in and 8 down from its top left corner, a spot meant for
    // the name and not the icon. This click does choose the item.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).topLeft() + QPoint(20, 8));
    QCOMPARE(selectedLabItem, QString("Triglycerides"));
    const QStringList panel = blockTexts(page->panel());
    QCOMPARE(panel.value(0), QString("Triglycerides: "));
    QCOMPARE(panel.value(1), QString("Reference range: < 150"));

    // A favourite that is no lab item shows its name with no fields.
    writeRaw(favouritesPath("favoritelabitem.json"), R"({"Retired test":"Retired test"})");
    page->openFavorites();
    auto* dialog = topDialog<FavouritesDialog>(w.window.get());
    QVERIFY(dialog);
    dialog->done(QString("Retired test"));
    QTRY_COMPARE(selectedLabItem, QString("Retired test"));
    // The bar comes from the join: a heading block followed by a blank one. Any field line would
    // appear after it and fail the comparison.
    QCOMPARE(blockTexts(page->panel()).join('|').trimmed(), QString("Retired test: |"));
    QVERIFY(page->heart()->isFavourite());

    // "Lab Reports" opens the presets on the page's own navigator.
    closeAll(w.window.get());
    page->openLabReports();
    QVERIFY(qobject_cast<lab_presets*>(w.nav->top()));
}

// Checks the tile layout on both sides of its breakpoint, then one report that opens and one that
// can't be read.
void TestClinicalPages::labReports() {
    TestWindow w = makeTestWindow(QSize(801, 700));
    auto* page = new lab_presets;
    w.nav->push(page);
    // The boundary lies between 801 and 800 pixels: 801 gives four columns, 800 gives two. The
    // test opens one pixel above it and resizes by that pixel.
    QTRY_COMPARE(page->columnCount(), 4);
    w.window->resize(800, 700);
    QTRY_COMPARE(page->columnCount(), 2);
    QCOMPARE(page->tiles().size(), 10);
    QCOMPARE(page->tiles().at(2)->label(), QString("Complete Blood Count (CBC)"));
    // A tap reads its report on a worker, then opens the dialog.
    QSignalSpy read(page, &lab_presets::reportRead);
    QTest::mouseClick(page->tiles().at(5), Qt::LeftButton);
    QTRY_COMPARE(read.count(), 1);
    QCOMPARE(read.last().first().toBool(), true);
    // Null is ruled out first, as a null pointer would also differ from the page's thread and pass
    // the next check.
    QVERIFY(page->reportLoad().readThread());
    QVERIFY(page->reportLoad().readThread() != page->thread());
    // Looked up without a further wait: by the time reportRead has been seen, the dialog must be
    // open.
    auto* dialog = topDialog<AlertDialog>(w.window.get());
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel*>("dialogTitle")->text(), QString("Lipid Profile"));
    QVERIFY(blockTexts(dialog->findChild<QTextBrowser*>("labReportText"))
                .value(0)
                .startsWith("Total Cholesterol:"));
    QCOMPARE(dialog->buttons().first()->text(), QString("Close"));
    closeAll(w.window.get());
    // A path with no file behind it. The failed read also emits reportRead, with false, and must
    // end in a snack bar and no dialog.
    page->_showJsonContent("assets/lab/Missing Report.json");
    QTRY_COMPARE(read.count(), 2);
    QCOMPARE(read.last().first().toBool(), false);
    QVERIFY(SnackBar::history(w.window.get()).last().startsWith("An error occurred: Cannot read"));
    QVERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());
}

// Both pages read their encrypted file on a worker, and a file that is not theirs shows each page's
// own failure: the conditions page its error dialog and error body, the lab page a snack bar with the
// page still there.
void TestClinicalPages::loadsOffThePageThread_data() {
    QTest::addColumn<bool>("lab");
    QTest::addColumn<QByteArray>("fileText"); // empty: no file
    QTest::addColumn<QString>("reason");      // the start of the failure text; empty: loads
    // Each pass adds the same four cases for one page, eight rows in all, with the page's name
    // leading the row name.
    for (const bool lab : {false, true}) {
        const char* family = lab ? "lab: " : "conditions: ";
        QTest::addRow("%smissing", family) << lab << QByteArray() << "Cannot read";
        QTest::addRow("%snot our encryption", family) << lab << QByteArray("<html>404</html>") << "";
        // Properly enciphered and valid JSON, but a list where an object is needed, so the failure
        // comes from the shape of the content and not from the decryption.
        QTest::addRow("%sa list", family) << lab << encipher("[1]") << "The ";
        // The two pages need different shapes: a lab item maps to an object of fields, a condition
        // to its treatment text. Each file holds the single entry "Flu".
        QTest::addRow("%sgood", family)
            << lab << encipher(lab ? R"({"Flu":{"Unit":"-"}})" : R"({"Flu":"Rest"})") << QString();
    }
}

// Gives the page a data file of its own, waits for its loaded signal, compares what the user sees
// with the row, and finally checks which thread did the reading.
void TestClinicalPages::loadsOffThePageThread() {
    QFETCH(bool, lab);
    QFETCH(QByteArray, fileText);
    QFETCH(QString, reason);
    const QString path = _env->root() + "/data.json";
    if (!fileText.isEmpty())
        writeRaw(path, fileText);
    // Tests for null, not for empty: the QString() of the good rows marks a load that must
    // succeed, and any non-null reason one that must fail.
    const bool loads = reason.isNull();
    TestWindow w = makeTestWindow();
    Page* page = nullptr;
    QThread* readThread = nullptr;
    if (lab) {
        // The local bool hides the class of the same name, so the type needs its namespace here.
        // In &lab::loaded below, a name before "::" is looked up among types and namespaces only,
        // so the bool doesn't get in the way.
        auto* labPage = new tolvanex::lab(nullptr, path);
        QSignalSpy loaded(labPage, &lab::loaded);
        w.nav->push(labPage);
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toBool(), loads);
        QCOMPARE(labPage->labData().size(), loads ? 1 : 0);
        const QStringList snacks = SnackBar::history(w.window.get());
        if (loads) {
            QVERIFY(snacks.isEmpty());
        } else {
            QCOMPARE(snacks.size(), 1);
            QVERIFY2(snacks.first().startsWith("An error occurred: " + reason), qPrintable(snacks.first()));
        }
        // The page stays as it was, its search field in place.
        QVERIFY(labPage->searchField()->isVisible());
        page = labPage;
        readThread = labPage->pageLoad().readThread();
    } else {
        auto* conditions = new Conditions(nullptr, path);
        QSignalSpy loaded(conditions, &Conditions::loaded);
        w.nav->push(conditions);
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toBool(), loads);
        // The screen exists exactly when the load succeeded, which is also what openConditions
        // waits for.
        QCOMPARE(conditions->screen() != nullptr, loads);
        auto* dialog = topDialog<AlertDialog>(w.window.get());
        auto* error = conditions->findChild<QLabel*>("loadError");
        if (loads) {
            QVERIFY(!dialog && !error);
            QCOMPARE(conditions->screen()->conditions().names(), QStringList{"Flu"});
        } else {
            QVERIFY(dialog && error);
            QCOMPARE(dialog->objectName(), QString("conditionsErrorDialog"));
            QCOMPARE(dialog->findChild<QLabel*>("dialogTitle")->text(), QString("Error"));
            const QString text = dialog->findChild<QLabel*>("dialogText")->text();
            // The dialog carries the specific reason, while the label in the page body shows a
            // fixed text for any failure.
            QVERIFY2(text.startsWith("Error loading data: " + reason), qPrintable(text));
            QCOMPARE(dialog->buttons().size(), 1);
            QCOMPARE(dialog->buttons().first()->text(), QString("Close"));
            QCOMPARE(error->text(), QString("Error: Exception: Error loading data"));
            QVERIFY(error->isVisible());
        }
        page = conditions;
        readThread = conditions->pageLoad().readThread();
    }
    // Checked before the comparison, since a null readThread would differ from the page's thread
    // and prove nothing.
    QVERIFY(readThread);
    QVERIFY(readThread != page->thread());
    closeAll(w.window.get());
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestClinicalPages)
#include "tst_clinicalpages.moc"
