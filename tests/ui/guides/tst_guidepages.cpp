/*
 * Checks the prescription guide pages in a test window, from reading a country's file to the
 * dialogs, snack bars and pushed pages the user then sees. Tests that need data write it before
 * calling openPage, because the page reads its file while it loads. They then drive the page's
 * DiseaseTreatmentScreen directly and read the outcome from topDialog, SnackBar or the navigator.
 * The last choice for each country lives in a global that outlasts pages, so init resets both
 * globals before each test. closeAll clears overlays between steps, since topDialog looks only at
 * the last one open.
 */
#include "core/guides/diseasetreatment.h"
#include "core/guides/prescriptions.h"
#include "core/guides/weblookup.h"
#include "drugtestdata.h"
#include "testenv.h"
#include "ui/common/searchcontrols.h"
#include "ui/guides/diseasetreatmentscreen.h"
#include "ui/guides/prescriptionbutton.h"
#include "ui/guides/prescriptionsmanagers.h"
#include "ui/guides/prescriptionspage.h"
#include "ui/guides/readingdialog.h"
#include "ui/guides/routeofpresc.h"
#include "ui/guides/treatmentview.h"
#include "ui/guides/weblookuppages.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/glassmenu.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/theme.h"
#include "ui/kit/typeaheadfield.h"
#include "uitesthelpers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWebEngineView>

using namespace tolvanex;
using namespace tolvanex::testdata;

namespace {

// Inside the raw string \n stays a JSON escape, so the parser makes the line breaks. "Acute gout"
// must also have an entry in the shipped information asset and "Pneumonia" must not, because
// readingDialogs uses the first for the found case and the second for the not-found case.
const QByteArray kPlain = R"({"Pneumonia":"# Antibiotic\n   R/ Augmentin 1 g tab\n1 tab every 12 hours",)"
                          R"("Community Pneumonia":"R / Zithromax 500 mg","Acute gout":"R/ Colchicine"})";

// Null means either that nothing is open or that the last overlay is of another type, so verifying
// the result also checks which kind of dialog came up.
template <typename T> T* topDialog(QWidget* window) {
    const QList<ModalOverlay*> open = ModalOverlay::openDialogs(window);
    return open.isEmpty() ? nullptr : qobject_cast<T*>(open.last());
}

// Needs a non-null dialog with a "dialogText" label; callers verify the dialog first.
QString dialogText(AlertDialog* d) {
    return d->findChild<QLabel*>("dialogText")->text();
}

// A failed check in here returns from this helper only. The calling test is marked failed but runs
// on.
void closeAll(QWidget* window) {
    for (ModalOverlay* d : ModalOverlay::openDialogs(window))
        d->dismiss();
    // Waits instead of checking once, because a dismissed overlay may take some turns of the event
    // loop to leave the list.
    QTRY_VERIFY(ModalOverlay::openDialogs(window).isEmpty());
}

// The page pushed on a fresh window, once its body has loaded.
PrescriptionsPageBase* openPage(TestWindow& w, Services& services, PrescriptionCountry country) {
    // The two branches have different pointer types, so one is cast to the common base to give the
    // conditional a single type.
    PrescriptionsPageBase* page =
        country == PrescriptionCountry::Saudi
            ? static_cast<PrescriptionsPageBase*>(new PrescriptionsPageKSA(services))
            : new PrescriptionsPage(services);
    w.nav->push(page);
    // screen() stays null until the body has loaded, and the wait keeps the event loop running
    // meanwhile. A timeout is reported as null because QVERIFY cannot return a value; callers must
    // verify the page before using it.
    if (!QTest::qWaitFor([&] { return page->screen() != nullptr; }))
        return nullptr;
    return page;
}

} // namespace

class TestGuidePages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadFailures_data();
    void loadFailures();
    void chosenConditionIsStyled();
    void selectionIsPerCountry();
    void readingDialogs();
    void toolbarNeedsSelection();
    void navigation();
    void imageSearchPage();

private:
    // Built by init and destroyed by cleanup. Each test's window is a local variable, so it is
    // gone before the environment whose services its pages use.
    std::unique_ptr<TestEnv> _env;
};

// Runs before each row of loadFailures as well as before each plain test.
void TestGuidePages::init() {
    // The image search is pointed at the local machine, so opening its page in a test asks no
    // outside server.
    _env = std::make_unique<TestEnv>(QString(),
                                     [](AppConfig& c) { c.imageSearchUrl = "http://127.0.0.1:9/images?q="; });
    globalEgyptDiseaseSelection = {};
    globalSaudiDiseaseSelection = {};
}

void TestGuidePages::cleanup() {
    _env.reset();
}

void TestGuidePages::loadFailures_data() {
    QTest::addColumn<QByteArray>("file"); // empty: none
    // Compared as a prefix: where the rest of the message depends on the decoder or parser, a row
    // gives only the common beginning.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("snacks");
    const QString missing = "Prescriptions file not found. Please download it from the manager.";
    // The same sentence is expected twice, after a prefix in the dialog and alone in the snack
    // bar.
    QTest::newRow("missing") << QByteArray() << "Error loading data: Exception: " + missing
                             << QStringList{missing};
    QTest::newRow("not our encryption")
        << QByteArray("<html>404</html>") << "Error loading data: " << QStringList{};
    // Enciphered properly and valid as JSON, so this row gets past the decoding and fails only
    // because the value is a number.
    QTest::newRow("a value not a text") << encipher(R"({"A":1})") << "Error loading data: " << QStringList{};
}

void TestGuidePages::loadFailures() {
    QFETCH(QByteArray, file);
    QFETCH(QString, dialog);
    QFETCH(QStringList, snacks);
    // The "missing" row writes nothing and relies on the new environment having no file.
    if (!file.isEmpty())
        writeRaw(prescriptionsFilePath(PrescriptionCountry::Egypt), file);
    TestWindow w = makeTestWindow();
    // A page is expected even here, since the screen is built whether or not the load succeeds.
    PrescriptionsPageBase* page = openPage(w, _env->services(), PrescriptionCountry::Egypt);
    QVERIFY(page);
    // The files were read on a worker.
    QVERIFY(page->pageLoad().readThread() && page->pageLoad().readThread() != page->thread());
    // The dialog stands above the screen, which is there without conditions; it follows the screen.
    QTRY_VERIFY(topDialog<AlertDialog>(w.window.get()));
    auto* error = topDialog<AlertDialog>(w.window.get());
    QCOMPARE(error->findChild<QLabel*>("dialogTitle")->text(), QString("Error"));
    // "Error loading data: " is exactly 20 characters, so a size above 20 shows that a reason
    // follows the prefix.
    QVERIFY2(dialogText(error).startsWith(dialog) && dialogText(error).size() > 20,
             qPrintable(dialogText(error)));
    QCOMPARE(error->buttons().size(), 1);
    QCOMPARE(error->buttons().first()->text(), QString("Close"));
    // The whole history is compared, so the rows with an empty list also prove that no snack bar
    // was shown.
    QCOMPARE(SnackBar::history(w.window.get()), snacks);
    if (!snacks.isEmpty())
        QCOMPARE(SnackBar::records(w.window.get()).first().durationMs, 3000);
    QVERIFY(page->screen()->prescriptions().isEmpty());
    page->screen()->searchField()->setText("pneu");
    // Asking for the suggestions directly keeps the check independent of when the field reacts to
    // setText.
    page->screen()->searchField()->refreshSuggestions();
    QVERIFY(page->screen()->searchField()->suggestions().isEmpty());
    QVERIFY(page->screen()->treatmentText().isEmpty());
    closeAll(w.window.get());
}

void TestGuidePages::chosenConditionIsStyled() {
    writeRaw(prescriptionsFilePath(PrescriptionCountry::Egypt), encipher(kPlain));
    TestWindow w = makeTestWindow();
    PrescriptionsPageBase* page = openPage(w, _env->services(), PrescriptionCountry::Egypt);
    QVERIFY(page);
    // A load that succeeds opens no dialog, the counterpart of loadFailures.
    QVERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());
    DiseaseTreatmentScreen* screen = page->screen();
    QVERIFY(!screen->treatmentView()->isVisible()); // nothing chosen: an empty box

    // The field offers the file's names through the page's rule, and choosing one shows it.
    TypeAheadField* field = screen->searchField();
    field->setFocus();
    field->setText("pneu");
    field->refreshSuggestions();
    QCOMPARE(field->suggestions(), (QStringList{"Pneumonia", "Community Pneumonia"}));
    // Emitting the signal stands in for picking a row of the suggestion popup. One choice has to
    // update both the country's global and the shown text.
    Q_EMIT field->suggestionSelected("Community Pneumonia");
    QCOMPARE(globalEgyptDiseaseSelection.globalSelectedDisease, QString("Community Pneumonia"));
    QCOMPARE(screen->treatmentText(), QString("Treatment for Community Pneumonia:\n\nR / Zithromax 500 mg"));

    screen->chooseCondition("Pneumonia");
    QVERIFY(screen->treatmentView()->isVisible());
    const QTextDocument* doc = screen->treatmentView()->browser()->document();
    QStringList texts;
    QList<QColor> colours;
    // One text and one colour are kept for each block, so an index means the same line in both
    // lists.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        texts << b.text();
        // This is the fallback for an empty block, which has no fragment to ask. For other blocks
        // the colour of the first fragment replaces it, since that is what the text is drawn with.
        colours << b.charFormat().foreground().color();
        if (!b.text().isEmpty())
            colours.last() = b.begin().fragment().charFormat().foreground().color();
    }
    // Block 0 is the heading, 1 the blank line, and 2 to 4 are the three lines of the entry. The
    // leading spaces of the R/ line are kept.
    QCOMPARE(texts.mid(0, 5), (QStringList{"Treatment for Pneumonia:", "", "# Antibiotic",
                                           "   R/ Augmentin 1 g tab", "1 tab every 12 hours"}));
    // Amber on a light page is deepened in its own hue until it reads (4.5:1 on the background).
    const Theme& theme = Theme::current();
    QCOMPARE(colours.at(3),
             TreatmentView::lineFormat(TreatmentLineKind::Prescribed, theme).foreground().color());
    QVERIFY(!theme.dark);
    QVERIFY2(contrastRatio(colours.at(3), theme.background) >= 4.5, qPrintable(colours.at(3).name()));
    // Colour channels are whole numbers, so darkening can shift the hue slightly; three degrees
    // allow for that.
    QVERIFY(qAbs(colours.at(3).hslHue() - TreatmentView::kYellow700.hslHue()) <= 3);
    QVERIFY(contrastRatio(TreatmentView::kYellow700, theme.background) < 4.5); // the fault it mends
    QCOMPARE(colours.at(2), QColor::fromRgba(0xFF3F3D3D));                     // the test theme is light
    QCOMPARE(colours.at(4), colours.at(0));
    QVERIFY(colours.at(0) != colours.at(3));
}

void TestGuidePages::selectionIsPerCountry() {
    writeRaw(prescriptionsFilePath(PrescriptionCountry::Egypt), encipher(kPlain));
    // A single name that the other file lacks, so any mixing of the two countries' lists would
    // show.
    writeRaw(prescriptionsFilePath(PrescriptionCountry::Saudi),
             encipher(R"({"Otitis externa":"R/ Otosporin"})"));
    TestWindow w = makeTestWindow();
    PrescriptionsPageBase* egypt = openPage(w, _env->services(), PrescriptionCountry::Egypt);
    QVERIFY(egypt);
    egypt->screen()->chooseCondition("Acute gout");
    auto* anywhere = egypt->screen()->searchControls()->findChild<QRadioButton*>("anywhereRadio");
    QVERIFY(anywhere);
    anywhere->click();
    QVERIFY(!globalEgyptDiseaseSelection.globalDiseaseSearchFromBeginning);

    // Pushed above the Egyptian page, which stays alive underneath and is used again below.
    PrescriptionsPageBase* saudi = openPage(w, _env->services(), PrescriptionCountry::Saudi);
    QVERIFY(saudi);
    QCOMPARE(saudi->screen()->prescriptions().names(), QStringList{"Otitis externa"});
    QVERIFY(globalSaudiDiseaseSelection.globalSelectedDisease.isEmpty());
    QVERIFY(globalSaudiDiseaseSelection.globalDiseaseSearchFromBeginning);

    // A second Egyptian page opens with the family's last choice but starts with an empty view and the
    // switch on.
    PrescriptionsPageBase* again = openPage(w, _env->services(), PrescriptionCountry::Egypt);
    QVERIFY(again);
    QVERIFY(again->screen()->treatmentText().isEmpty());
    QVERIFY(again->screen()->generalSearch());
    QVERIFY(!again->screen()->searchControls()->mode().searchFromBeginning);
    // Works without choosing anything on this page, which shows that the inherited choice counts
    // as a selection even though the view is empty.
    again->screen()->showInfo();
    auto* dialog = topDialog<ReadingDialog>(w.window.get());
    QVERIFY(dialog);
    QVERIFY(dialog->text().startsWith("Sudden, very painful")); // the shipped asset's entry for Acute gout
    closeAll(w.window.get());

    // From then on each open screen keeps its own choice: what one picks never moves the other.
    egypt->screen()->chooseCondition("Pneumonia");
    // Turns the shared setting back on while the second page keeps its own "anywhere" mode. The
    // third page below must then open with it on.
    egypt->screen()->searchControls()->findChild<QRadioButton*>("startRadio")->click();
    QCOMPARE(again->screen()->heart()->name(), QString("Acute gout"));
    QVERIFY(!again->screen()->searchControls()->mode().searchFromBeginning);
    again->screen()->showInfo();
    dialog = topDialog<ReadingDialog>(w.window.get());
    QVERIFY(dialog && dialog->text().startsWith("Sudden, very painful"));
    closeAll(w.window.get());
    QCOMPARE(egypt->screen()->heart()->name(), QString("Pneumonia"));
    // A screen opened later starts from the last choice made on any of them.
    PrescriptionsPageBase* third = openPage(w, _env->services(), PrescriptionCountry::Egypt);
    QVERIFY(third);
    QCOMPARE(third->screen()->heart()->name(), QString("Pneumonia"));
    QVERIFY(third->screen()->searchControls()->mode().searchFromBeginning);
}

void TestGuidePages::readingDialogs() {
    writeRaw(prescriptionsFilePath(PrescriptionCountry::Egypt), encipher(kPlain));
    TestWindow w = makeTestWindow();
    PrescriptionsPageBase* page = openPage(w, _env->services(), PrescriptionCountry::Egypt);
    QVERIFY(page);
    page->screen()->chooseCondition("Acute gout");
    page->screen()->showInstructions();
    auto* dialog = topDialog<ReadingDialog>(w.window.get());
    QVERIFY(dialog);
    QCOMPARE(dialog->kind(), ReadingDialog::Kind::Reading);
    QVERIFY(dialog->text().startsWith("Instructions for Acute gout:\n\n"));
    QVERIFY(!dialog->isFullScreen());
    // Taken before the toggle, because the same panel is resized in place.
    const QRect framed = dialog->panel()->geometry();
    QCOMPARE(framed.left(), 20);
    QCOMPARE(framed.top(), 40);
    dialog->toggleFullScreen();
    QCOMPARE(dialog->panel()->geometry(), dialog->rect());
    closeAll(w.window.get());

    // Each opening starts framed, whatever the last one was.
    page->screen()->showInstructions();
    dialog = topDialog<ReadingDialog>(w.window.get());
    QVERIFY(dialog && !dialog->isFullScreen());
    closeAll(w.window.get());

    // A condition the asset lacks opens the not-found dialog.
    page->screen()->chooseCondition("Pneumonia");
    // The name is listed in the prescriptions file but has no entry in the asset. The two sources
    // are separate, so a valid choice can still end here.
    page->screen()->showInfo();
    dialog = topDialog<ReadingDialog>(w.window.get());
    QVERIFY(dialog);
    QCOMPARE(dialog->kind(), ReadingDialog::Kind::NotFound);
    QCOMPARE(dialog->text(), QString("Information for Pneumonia not found."));
    // For a window 800 pixels high the limit is 800 * 0.7 + 72 = 632.
    QVERIFY(dialog->panel()->height() <= w.window->height() * 0.7 + 72);
    closeAll(w.window.get());

    page->screen()->showDisclaimer();
    auto* disclaimer = topDialog<AlertDialog>(w.window.get());
    QVERIFY(disclaimer);
    QCOMPARE(dialogText(disclaimer),
             QString("The prescription is only for guidance, and further examination may "
                     "require dosage or drug modifications."));
    QCOMPARE(disclaimer->buttons().first()->text(), QString("OK"));
    closeAll(w.window.get());
}

void TestGuidePages::toolbarNeedsSelection() {
    // The file is valid, so the lack of a selection is the only reason left for the three actions
    // to be refused.
    writeRaw(prescriptionsFilePath(PrescriptionCountry::Saudi), encipher(kPlain));
    TestWindow w = makeTestWindow();
    PrescriptionsPageBase* page = openPage(w, _env->services(), PrescriptionCountry::Saudi);
    QVERIFY(page);
    const int depth = w.nav->depth();
    page->screen()->showInfo();
    page->screen()->showInstructions();
    page->screen()->openImageSearch();
    QVERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());
    // openImageSearch pushes a page when it goes ahead, so an unchanged depth shows that it
    // stopped.
    QCOMPARE(w.nav->depth(), depth);
    const QList<SnackBarMessage> snacks = SnackBar::records(w.window.get());
    // Three refused actions leave three records: equal messages are not merged.
    QCOMPARE(snacks.size(), 3);
    for (const SnackBarMessage& m : snacks) {
        QCOMPARE(m.text, QString("Please select a disease first"));
        QCOMPARE(m.durationMs, 2000);
    }
}

void TestGuidePages::navigation() {
    TestWindow w = makeTestWindow();
    w.nav->push(new route_presc_all(_env->services()));
    // Kept so that the pop below can be checked to return to this very page and not to a new menu.
    auto* menu = w.nav->top();
    QCOMPARE(menu->title(), QString("Prescription Type"));
    auto* egyptTile = menu->findChild<GlassMenuTile*>("gpEgyptTile");
    auto* saudiTile = menu->findChild<GlassMenuTile*>("gpSaudiTile");
    QVERIFY(egyptTile && saudiTile);
    QCOMPARE(saudiTile->label(), QString("GP Saudi Arabia"));

    QTest::mouseClick(saudiTile, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<PrescriptionsPageKSA*>(w.nav->top()));
    auto* page = static_cast<PrescriptionsPageBase*>(w.nav->top());
    QCOMPARE(page->title(), QString("Prescriptions"));
    // No file is written in this test, so the load can end in an error dialog, which is cleared
    // before going on.
    closeAll(w.window.get());
    // "Manager" replaces the page: back from the manager returns to the menu.
    page->openManager();
    QTRY_VERIFY(qobject_cast<PrescriptionsKsaManager*>(w.nav->top()));
    // The menu and the manager. Had the manager been pushed above the page, the depth would be 3.
    QCOMPARE(w.nav->depth(), 2);
    QCOMPARE(w.nav->top()->title(), QString("Prescriptions Manager"));
    QVERIFY(!w.nav->top()->findChild<QPushButton*>("deleteButton")->isVisible()); // no file known
    w.nav->pop();
    QTRY_COMPARE(w.nav->top(), menu);

    QTest::mouseClick(egyptTile, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<PrescriptionsPage*>(w.nav->top()));
    closeAll(w.window.get());
}

void TestGuidePages::imageSearchPage() {
    // The ampersand and the hash have a meaning of their own in an address, so the name reaches
    // the query whole only if they are encoded.
    const QString name = "Hand, foot & mouth #1";
    writeRaw(prescriptionsFilePath(PrescriptionCountry::Egypt), encipher(kPlain));
    TestWindow w = makeTestWindow();
    PrescriptionsPageBase* page = openPage(w, _env->services(), PrescriptionCountry::Egypt);
    QVERIFY(page);
    closeAll(w.window.get());
    page->screen()->chooseCondition(name); // not a listed one: the search still takes the name as chosen
    page->screen()->openImageSearch();
    // Read without waiting: the push is expected to be done when openImageSearch returns.
    auto* images = qobject_cast<ImageSearchPagePres*>(w.nav->top());
    QVERIFY(images);
    QCOMPARE(images->title(), "Image Search: " + name);
    QCOMPARE(images->address(), imageSearchUrl(name));
    QVERIFY(images->webView());
    w.nav->pop();

    // Already encoded, so the page must take the address over as it is, without decoding or
    // encoding it again.
    const QString address = "https://search.example/?q=site:medscape.com+Hand%2C+foot+%26+mouth";
    InfoSearchPageConditions info(address);
    QCOMPARE(info.title(), "Search: " + address);
    QCOMPARE(info.address(), QUrl(address));
}

int main(int argc, char** argv) {
    // Qt WebEngine needs this attribute before the application object exists. QTEST_MAIN would
    // create that object itself, hence the main written out here.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Declared after the application and so destroyed before it.
    TestGuidePages t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_guidepages.moc"
