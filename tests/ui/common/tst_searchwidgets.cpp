/*
 * Checks the search controls and the search help through the widgets a user touches. config()
 * supplies the settings for the control tests, which find child widgets by object name, operate
 * them and read back mode(), the visible parts and the signals searchRequested and
 * redrawRequested. General search starts switched on, and the Start/Anywhere row appears only
 * after the switch is turned off, so tests that need the row click the switch first. The help
 * tests compare the texts for both countries, then open and close a dialog with content of their
 * own.
 */
#include "tst_common.h"
#include "ui/common/searchcontrols.h"
#include "ui/common/toggleswitch.h"
#include "ui/drugs/drugsearchhelp.h"
#include "ui/kit/modaloverlay.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;

namespace {

using Chooser = SearchControlsConfig::FieldChooser;
using Radios = SearchControlsConfig::RadioLabels;

// The order counts: the first entry is the field chosen at the start and after a reset, and tests
// pick "Company" by its index, 2.
const QStringList kEgyptFields{"Name", "Active_Ingredient", "Company", "Category"};

// Settings not assigned here keep the defaults of SearchControlsConfig, among them that the switch
// puts the chooser back on its first field. A test that needs otherwise changes the returned copy.
SearchControlsConfig config(Chooser chooser = Chooser::Always, const QString& label = "General Search",
                            Radios radios = Radios::AfterButton) {
    SearchControlsConfig c;
    c.switchLabel = label;
    c.radioLabels = radios;
    c.fieldChooser = chooser;
    c.fields = kEgyptFields;
    return c;
}

// The visible texts of the radio row, left to right: a radio's own text, or "()" for a bare radio.
QStringList radioRowTexts(SearchControls& controls) {
    // Only direct children are taken, so a label nested deeper inside another widget would not be
    // listed.
    QWidget* row = controls.findChild<QWidget*>("startAnywhereRow");
    QList<QWidget*> parts;
    for (QWidget* w : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLabel*>(w) || qobject_cast<QRadioButton*>(w))
            parts << w;
    // findChildren() does not promise the order on screen, so the parts are sorted by x. The
    // positions mean something only after layout, which is why the caller shows the controls and
    // the row first.
    std::sort(parts.begin(), parts.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    QStringList out;
    // A radio with the text " Start" gives "( Start)", blank included. A label followed by a radio
    // without text gives two entries, "Start" and "()", so the result tells the two layouts apart.
    for (QWidget* w : parts) {
        if (auto* label = qobject_cast<QLabel*>(w))
            out << label->text();
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            out << (radio->text().isEmpty() ? QString("()") : "(" + radio->text() + ")");
    }
    return out;
}

} // namespace

void TestSearchWidgets::labelVariants_data() {
    QTest::addColumn<QString>("label");
    // The enum travels as an int, which test data can hold without any declaration of the type,
    // and labelVariants() casts it back.
    QTest::addColumn<int>("radios");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("drug searches") << "General Search" << int(Radios::AfterButton)
                                   << QStringList{"( Start)", "( Anywhere)"};
    QTest::newRow("categories, colon")
        << "General Search:" << int(Radios::AfterButton) << QStringList{"( Start)", "( Anywhere)"};
    // The blank at the end must survive: the label is compared exactly, so trimming it would fail
    // this row.
    QTest::newRow("lab, trailing blank")
        << "General Search: " << int(Radios::AfterButton) << QStringList{"( Start)", "( Anywhere)"};
    QTest::newRow("cosmetics, label first")
        << "General Search" << int(Radios::BeforeButton) << QStringList{"Start", "()", "Anywhere", "()"};
}

void TestSearchWidgets::labelVariants() {
    QFETCH(QString, label);
    QFETCH(int, radios);
    QFETCH(QStringList, row);
    // Without a field chooser only the switch and the radio row are left, the two parts that these
    // variants change.
    SearchControls controls(config(Chooser::None, label, Radios(radios)));
    // A fixed size and an exposed window give the row a real layout before radioRowTexts() reads
    // its positions.
    controls.resize(480, 200);
    controls.show();
    QVERIFY(QTest::qWaitForWindowExposed(&controls));
    QCOMPARE(controls.findChild<QLabel*>("generalSearchLabel")->text(), label);
    // Turns general search off, which brings the radio row into view.
    QTest::mouseClick(controls.findChild<ToggleSwitch*>("generalSearchSwitch"), Qt::LeftButton);
    QTRY_VERIFY(controls.findChild<QWidget*>("startAnywhereRow")->isVisible());
    QCOMPARE(radioRowTexts(controls), row);
    QVERIFY(controls.findChild<QRadioButton*>("startRadio")->isChecked()); // Start while untouched
}

void TestSearchWidgets::chooserPolicy_data() {
    QTest::addColumn<int>("policy");
    // whileOn is the state before the click in chooserPolicy(), whileOff the state after it.
    QTest::addColumn<bool>("whileOn");
    QTest::addColumn<bool>("whileOff");
    QTest::newRow("always") << int(Chooser::Always) << true << true;
    QTest::newRow("while off") << int(Chooser::WhileSwitchOff) << false << true;
    QTest::newRow("none") << int(Chooser::None) << false << false;
}

void TestSearchWidgets::chooserPolicy() {
    QFETCH(int, policy);
    QFETCH(bool, whileOn);
    QFETCH(bool, whileOff);
    SearchControls controls(config(Chooser(policy)));
    controls.show();
    auto visible = [&] {
        auto* chooser = controls.findChild<QComboBox*>("fieldChooser");
        // A missing chooser counts as not visible, so the "none" policy may leave the widget out
        // altogether. isVisibleTo() asks only about the controls themselves, so the result does
        // not hang on the window being on screen yet.
        return chooser && chooser->isVisibleTo(&controls);
    };
    QCOMPARE(visible(), whileOn);
    QVERIFY(!controls.findChild<QWidget*>("startAnywhereRow")->isVisibleTo(&controls));
    // One click separates the two states: the radio row must be hidden before it and shown after
    // it, whatever the chooser policy is.
    controls.findChild<ToggleSwitch*>("generalSearchSwitch")->click();
    QCOMPARE(visible(), whileOff);
    QVERIFY(controls.findChild<QWidget*>("startAnywhereRow")->isVisibleTo(&controls));
    // The entries can be compared only where a chooser exists; under the "none" policy there may
    // be nothing to read.
    if (auto* chooser = controls.findChild<QComboBox*>("fieldChooser")) {
        QStringList entries;
        for (int i = 0; i < chooser->count(); ++i)
            entries << chooser->itemText(i);
        QCOMPARE(entries, kEgyptFields); // the keys as they stand, underscores included
    }
}

// The category and cosmetics pages: the switch keeps the chosen field and the text, and choosing a
// field empties the text.
void TestSearchWidgets::switchKeepsChooserWhenAsked() {
    SearchControlsConfig c = config();
    c.fieldChooser = SearchControlsConfig::FieldChooser::WhileSwitchOff;
    // Without this the switch would return the chooser to "Name", as
    // switchSearchesChooserAndRadioRedraw() shows for the default.
    c.switchResetsChooser = false;
    c.fieldChoiceClearsText = true;
    SearchControls controls(c);
    // Created without a parent because setSearchField() makes it a child of the controls, which
    // then delete it with themselves.
    auto* field = new QLineEdit;
    controls.setSearchField(field);
    auto* sw = controls.findChild<ToggleSwitch*>("generalSearchSwitch");
    auto* chooser = controls.findChild<QComboBox*>("fieldChooser");

    sw->click(); // off
    // Gives the choice of a field some text to clear; with an empty field the check below would
    // pass without proving anything.
    field->setText("amox");
    chooser->setCurrentIndex(2);
    QCOMPARE(controls.mode().dropdownValue, QString("Company"));
    QCOMPARE(field->text(), QString());
    // Typed after the choice, so if the text is lost from here on, the switch is the cause and not
    // the chooser.
    field->setText("glaxo");
    sw->click(); // on again
    QVERIFY(controls.mode().generalSearch);
    QCOMPARE(controls.mode().dropdownValue, QString("Company"));
    QCOMPARE(field->text(), QString("glaxo"));
    // The chooser was hidden while general search was on. Its own text must still agree with the
    // field kept in mode().
    sw->click(); // off: the chooser shows the kept field
    QCOMPARE(chooser->currentText(), QString("Company"));
}

// Follows one sequence and counts both signals along the way. Turning the switch asks for a new
// search, while a radio, or the chooser during general search, asks only for a redraw. The counts
// add up over the whole test, so each step relies on the ones before it.
void TestSearchWidgets::switchSearchesChooserAndRadioRedraw() {
    SearchControls controls(config());
    // The spies start after construction, so any signal sent while the controls are built is not
    // counted.
    QSignalSpy search(&controls, &SearchControls::searchRequested);
    QSignalSpy redraw(&controls, &SearchControls::redrawRequested);
    auto* sw = controls.findChild<ToggleSwitch*>("generalSearchSwitch");
    auto* chooser = controls.findChild<QComboBox*>("fieldChooser");
    QVERIFY(controls.mode().generalSearch && controls.mode().searchFromBeginning);
    QCOMPARE(controls.mode().dropdownValue, QString("Name"));
    QVERIFY(sw->isChecked());

    // The chooser with general search on: only a redraw.
    chooser->setCurrentIndex(2);
    // The field is stored at once although general search does not use it yet; turning the switch
    // off then searches on "Company".
    QCOMPARE(controls.mode().dropdownValue, QString("Company"));
    QCOMPARE(redraw.size(), 1);
    QCOMPARE(search.size(), 0);

    // Off: searches again, on the chosen field, with Start.
    sw->click();
    QCOMPARE(search.size(), 1);
    QVERIFY(!controls.mode().generalSearch);
    QCOMPARE(controls.mode().dropdownValue, QString("Company"));
    QVERIFY(controls.mode().searchFromBeginning);

    controls.findChild<QRadioButton*>("anywhereRadio")->click();
    QVERIFY(!controls.mode().searchFromBeginning);
    // The second redraw in all, after the one from the chooser. The search count stays at 1.
    QCOMPARE(redraw.size(), 2);
    QCOMPARE(search.size(), 1);

    // On again: back on the first field, and a search; the radio choice is kept for later.
    sw->click();
    QCOMPARE(search.size(), 2);
    QVERIFY(controls.mode().generalSearch);
    // The switch moved the chooser from index 2 back to 0, in the mode as well as on screen.
    QCOMPARE(controls.mode().dropdownValue, QString("Name"));
    QCOMPARE(chooser->currentText(), QString("Name"));
    QCOMPARE(redraw.size(), 2); // the reset itself is part of the search, not a second signal

    // A page that keeps its mode elsewhere sets it quietly.
    SearchMode m = SearchMode::startingAt("Name");
    m.generalSearch = false;
    m.dropdownValue = "Category";
    // The chooser and the switch follow the new mode without a signal; otherwise a page restoring
    // its own state would set off a search.
    controls.setMode(m);
    QCOMPARE(chooser->currentText(), QString("Category"));
    QVERIFY(!sw->isChecked());
    // Two searches and two redraws from the steps above, so setMode() added none.
    QCOMPARE(search.size() + redraw.size(), 4);
}

void TestSearchWidgets::searchFieldSlot() {
    SearchControls controls(config());
    auto* field = new QLineEdit;
    controls.setSearchField(field);
    QCOMPARE(controls.searchField(), field);
    QCOMPARE(field->parentWidget(), &controls);
    // The test sets no placeholder, so the text comes from the controls.
    QCOMPARE(field->placeholderText(), QString("Search"));
    controls.show();
    // The field sits below every control.
    controls.findChild<ToggleSwitch*>("generalSearchSwitch")->click();
    // Showing the row only posts a layout request. It has to be handled before the positions are
    // read, or they would still be those without the row.
    QApplication::processEvents();
    QVERIFY(field->geometry().top() >= controls.findChild<QWidget*>("startAnywhereRow")->geometry().bottom());
}

void TestSearchWidgets::drugHelpTexts_data() {
    QTest::addColumn<bool>("saudi");
    QTest::addColumn<QStringList>("bodies");
    // Shared by both countries and left open at the end: each row adds its own column name,
    // "Name)" or "Trade Name)".
    const QString field = "• Searches only in your selected field from the dropdown\n"
                          "• \"Start\" option: Finds items where the field begins with your search term\n"
                          "• \"Anywhere\" option: Finds items containing your term anywhere in the field\n"
                          "• Best when you know exactly which field to search (e.g., searching by exact ";
    // Follows a first line that differs by country, which therefore brings its own line break.
    const QString general2 = "• Shows results where any field matches your search term\n"
                             "• Best for quick searches when you're not sure which field contains your term";
    QTest::newRow("Egypt")
        << false
        << QStringList{"• Searches across all fields: Name, Active Ingredient, Company, and Category\n" +
                           general2,
                       field + "Name)",
                       "• Use general search first, then refine with specific field search if needed\n"
                       "• For prices, search by Name to see the E£ price\n"
                       "• Add drugs to custom sets using the + button in search results"};
    QTest::newRow("Saudi")
        << true
        << QStringList{"• Searches across all fields: Trade Name, Scientific Name, Marketing Company, "
                       "and Product type\n" +
                           general2,
                       field + "Trade Name)",
                       "• Use general search first, then refine with specific field search if needed\n"
                       "• For prices, search by Trade Name to see the SAR price\n"
                       "• Add drugs to custom sets using the + button in search results\n"
                       "\n"
                       "All drug data has been collected from SFDA (The Saudi Food and Drug Authority)."};
}

void TestSearchWidgets::drugHelpTexts() {
    QFETCH(bool, saudi);
    QFETCH(QStringList, bodies);
    const SearchHelpContent c = saudi ? saudiDrugSearchHelp() : egyptDrugSearchHelp();
    QCOMPARE(c.title, QString("Search Help"));
    QCOMPARE(c.buttonText, QString("Understood"));
    // Checked before the loop, since the indexes 0 to 2 below need exactly three sections.
    QCOMPARE(c.sections.size(), 3);
    const QStringList headings{"📌 General Search (Enabled)", "🔍 Specific Field Search (Disabled)", "💡 Tips:"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(c.sections[i].heading, headings[i]);
        // body() is the section's lines as one text, so a missing line break or a changed bullet
        // fails here.
        QCOMPARE(c.sections[i].body(), bodies[i]);
    }
}

void TestSearchWidgets::helpDialogLayoutAndClosing() {
    // The content is made up here and differs from the drug help, so the checks show that the
    // dialog takes its texts from what it is given.
    TestWindow w = makeTestWindow();
    SearchHelpContent content;
    content.title = "Lab Search Help";
    content.sections = {{"🔍 General Search (Enabled)", {"• one", "• two"}},
                        {"🎯 Specific Search (Disabled)", {"• three"}}};
    content.buttonText = "Got It";
    content.buttonFontSize = 16;

    for (const QString how : {"button", "outside"}) {
        auto* dialog = SearchHelpDialog::showHelp(w.window.get(), content);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel*>("helpTitle")->text(), QString("Lab Search Help"));
        // A null pixmap would mean that the icon could not be loaded or drawn, which leaves an
        // empty label and no other sign.
        QVERIFY(!dialog->findChild<QLabel*>("helpIcon")->pixmap().isNull());
        auto* h0 = dialog->findChild<QLabel*>("helpHeading0");
        QVERIFY(h0->font().bold());
        QCOMPARE(h0->font().pixelSize(), 16);
        QCOMPARE(dialog->findChild<QLabel*>("helpBody0")->text(), QString("• one\n• two"));
        QCOMPARE(dialog->findChild<QLabel*>("helpHeading1")->text(), QString("🎯 Specific Search (Disabled)"));
        // Headings are numbered from 0, so two sections end at helpHeading1 and a third must not
        // exist.
        QVERIFY(!dialog->findChild<QLabel*>("helpHeading2"));
        auto* button = dialog->findChild<QPushButton*>("helpButton");
        QCOMPARE(button->text(), QString("Got It"));
        QCOMPARE(button->font().pixelSize(), 16);
        QVERIFY(dialog->findChild<QScrollArea*>("helpScroll"));
        // Turns null when the dialog is deleted, so the wait below covers deletion and not just
        // hiding, and the second round gets a dialog of its own.
        QPointer<ModalOverlay> open = dialog;
        if (how == QLatin1String("button"))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, outsideOf(dialog));
        QTRY_VERIFY(!open);
        QVERIFY(ModalOverlay::openDialogs(w.window.get()).isEmpty());
    }
}
