/*
 * Draws a country's drug search page and carries each tap on it to a details page, a list, a
 * dialog or the clipboard. Typed text goes to the virtual search(), and the subclass answers
 * through showResult() or clearResults(), which fill the model that the list draws. Rows are
 * groups of records inside the data set held by that result, so row actions read the result while
 * favourites read the process-wide list. Loading is put off: startLoad() only arms it, the first
 * paint or a fallback timer reaches _beginLoad(), and the destructor starts it if neither came in
 * time.
 */
#include "ui/drugs/drugsearchpage.h"

#include "core/common/favouritesfile.h"
#include "core/config/services.h"
#include "core/drugs/drugdataversion.h"
#include "core/drugs/drugdetails.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/searchcontrols.h"
#include "ui/common/searchhelpdialog.h"
#include "ui/drugs/customsetdialogs.h"
#include "ui/drugs/drugdetailspage.h"
#include "ui/drugs/druglistentry.h"
#include "ui/drugs/drugresultsview.h"
#include "ui/kit/appbar.h"
#include "ui/kit/colours.h"
#include "ui/kit/icons.h"
#include "ui/kit/loadingbarrier.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/speeddial.h"
#include "ui/kit/style.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// Half a second, used for the copy notice and for both notices of addToCustomDrugSet().
constexpr int kCopiedMs = 500;
const QColor kNoticeGreen = Named::green;

} // namespace

DrugSearchPage::DrugSearchPage(Services& services, DrugCountry country, QWidget* parent)
    : Page(parent)
    , _services(services)
    , _country(country) {
    setTitle(QStringLiteral("Drug Search"));
    _buildAppBar();

    const DrugDataSetInfo& info = drugDataSetInfo(country);
    SearchControlsConfig config;
    config.switchLabel = QStringLiteral("General Search");
    config.fieldChooser = SearchControlsConfig::FieldChooser::Always;
    // The chooser offers the fields of the country's own data set, in the order the set lists
    // them.
    for (const std::string& field : info.fields)
        config.fields << QString::fromStdString(field);
    // Built from the page down, each widget made where it stays.
    _bodyWidget = new QWidget(this);
    _bodyWidget->setObjectName("drugSearchBody");
    auto* lay = new QVBoxLayout(_bodyWidget);
    lay->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, 0);
    lay->setSpacing(Spacing::s);
    _controls = new SearchControls(config, _bodyWidget);
    _field = new QLineEdit(_controls);
    _field->setObjectName("drugSearchField");
    _field->setPlaceholderText(QStringLiteral("Search"));
    _field->setAccessibleName(QStringLiteral("Search"));
    _field->setClearButtonEnabled(true);
    _controls->setSearchField(_field);
    lay->addWidget(_controls);

    _model = new DrugResultsModel(country, this);
    _view = new DrugResultsView(_bodyWidget);
    _view->setModel(_model);
    lay->addWidget(_view, 1);
    setBody(_bodyWidget);

    // search() is pure virtual at this level. Nothing in this constructor may change the text
    // after this connection, because the subclass part of the object does not exist yet.
    connect(_field, &QLineEdit::textChanged, this, [this](const QString& text) { search(text, false); });
    connect(_controls, &SearchControls::searchRequested, this, [this] { search(_field->text(), true); });
    // Choosing another field relabels the rows already found and runs no new search.
    connect(_controls, &SearchControls::redrawRequested, this,
            [this] { _model->setField(_controls->mode().dropdownValue); });
    connect(_view, &DrugResultsView::rowTapped, this, &DrugSearchPage::openRow);
    connect(_view, &DrugResultsView::rowLongPressed, this, &DrugSearchPage::copyRow);
    connect(_view, &DrugResultsView::rowPlusTapped, this, &DrugSearchPage::addToCustomDrugSet);

    _dial = new SpeedDial(_bodyWidget);
    _dial->setObjectName("drugSearchSpeedDial");
    _dial->addChild(QStringLiteral("favorite"), QStringLiteral("Favorites"), [this] { openFavorites(); });
    _dial->addChild(QStringLiteral("add"), QStringLiteral("Make a Custom Set"),
                    [this] { showCustomDrugSetDialog(); });
    _dial->addChild(QStringLiteral("folder"), QStringLiteral("Load a Custom Set"),
                    [this] { showFilesInDialog(); });
    // Made after the list and the dial, because Qt stacks a later sibling above the earlier ones
    // and the barrier has to cover both.
    _barrier = new LoadingBarrier(_bodyWidget);

    // The notice waits for the first frame, as the load does.
    QTimer::singleShot(0, this, &DrugSearchPage::_checkNewVersion);
}

DrugSearchPage::~DrugSearchPage() {
    // A page that goes before its load began still leaves the list loaded (and the Saudi flag down).
    if (_loadAsked && !_loadBegun && !QCoreApplication::closingDown())
        startDrugDataSetLoad(_country);
}

void DrugSearchPage::_buildAppBar() {
    _manager = new QPushButton(QStringLiteral("Manager"), appBar());
    _manager->setObjectName("managerButton");
    _manager->setCursor(Qt::PointingHandCursor);
    // createManager() runs at the click, when the subclass is complete. The new page takes this
    // page's place, so nothing here may use the page after pushReplacement(). Without a navigator
    // the click does nothing and no manager page is built.
    connect(_manager, &QPushButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->pushReplacement(createManager());
    });
    addAppBarButton(_manager);
    addHelpButton(QStringLiteral("Search Help"), [this] {
        SearchHelpDialog::showHelp(this, helpContent());
    })->setObjectName("helpButton");
}

void DrugSearchPage::_checkNewVersion() {
    checkForNewDrugDataSetVersion(_services.http(), _country, this, [this](bool newer) {
        if (!newer)
            return;
        SnackBarMessage notice;
        notice.text = kNewDrugDataVersionText;
        notice.durationMs = kNewDrugDataVersionMs;
        notice.trailingIcon = Icons::material(QStringLiteral("check_circle"), kNoticeGreen);
        SnackBar::showMessage(this, notice);
    });
}

// Reads the global on each call, so a list that a later load puts there is seen at once. The rows
// on screen may still belong to an earlier one, which shownDataSet() returns.
DrugDataSetPtr DrugSearchPage::dataSet() const {
    return _country == DrugCountry::Egypt ? globalUpdatedDrugList : globalSaudiDrugList;
}

bool DrugSearchPage::dataSetLoaded() const {
    return _country == DrugCountry::Egypt ? globalUpdatedDrugListLoaded : globalSaudiDrugListLoaded;
}

DrugDataSetPtr DrugSearchPage::shownDataSet() const {
    return _model->result().drugs;
}

// Until _beginLoad() runs, done waits in _loadDone. If the page is destroyed in that time, its
// destructor starts the load without the callback, so done never runs.
void DrugSearchPage::startLoad(std::function<void()> done) {
    // A large set is read on every processor the program may use: begun in the turn that builds and
    // first draws the page, its threads would take the processor from that turn.
    _loadAsked = true;
    _loadDone = std::move(done);
    if (_country == DrugCountry::Saudi)
        setSaudiDrugListLoading(true); // every Saudi page's barrier shows from now
    installEventFilter(this);
    QTimer::singleShot(kLoadStartLatestMs, this, &DrugSearchPage::_beginLoad); // should no frame come
}

void DrugSearchPage::_beginLoad() {
    // Several timers can arrive here: one for each paint seen before the load began, and the
    // fallback of 100 ms. The first one starts the load and the rest return.
    if (!_loadAsked || _loadBegun)
        return;
    _loadBegun = true;
    removeEventFilter(this);
    // The exchange moves the callback out of the page and leaves _loadDone empty, so it can be
    // handed over only once. A failed load shows the error and still calls done, so the subclass
    // must not take done as a sign that a list is there.
    startDrugDataSetLoad(_country, this,
                         [this, done = std::exchange(_loadDone, {})](const DrugDataSetLoad& load) {
                             if (!load.ok())
                                 SnackBar::showMessage(this, kErrorLoadingDataText, kErrorLoadingDataMs);
                             if (done)
                                 done();
                         });
}

// The page is installed as a filter on itself, so it sees its own paint event before that is
// handled. The event is passed on and not consumed, or the page would not be drawn.
bool DrugSearchPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Paint && !_loadBegun) {
        // After this frame is out, on a later turn: a timer of 0 ms would run within this one.
        QTimer::singleShot(1, this, &DrugSearchPage::_beginLoad);
    }
    return Page::eventFilter(watched, event);
}

void DrugSearchPage::showResult(DrugSearchResult result) {
    // The chosen field goes in together with the result, so the rows are labelled by it from the
    // start. The signal follows the model change, and a listener therefore reads the new rows.
    _model->setResult(std::move(result), _controls->mode().dropdownValue);
    Q_EMIT resultsShown();
}

void DrugSearchPage::clearResults() {
    _model->clear();
    Q_EMIT resultsShown();
}

void DrugSearchPage::showNotLoaded() {
    SnackBar::showMessage(this, kNoDrugsFileText, kNoDrugsFileMs);
}

void DrugSearchPage::setBarrierVisible(bool visible) {
    _barrier->setVisible(visible);
}

void DrugSearchPage::setSpeedDialVisible(bool visible) {
    _dial->setVisible(visible);
    if (visible) {
        // The dial is placed again before it is raised. The barrier is raised after it, since the
        // other order would leave the dial on top of a visible barrier and open to taps.
        _placeSpeedDial();
        _dial->raise();
        _barrier->raise();
    }
}

// The dial is in no layout, so its place has to be worked out here on each resize. If Spacing::l
// were 16, a 56 by 56 dial in a 400 by 700 body would go to x = 400 - 16 - 56 = 328 and y = 700 -
// 16 - 56 = 628.
void DrugSearchPage::_placeSpeedDial() {
    _dial->move(_bodyWidget->width() - Spacing::l - _dial->width(),
                _bodyWidget->height() - Spacing::l - _dial->height());
}

void DrugSearchPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    _placeSpeedDial();
}

void DrugSearchPage::openRow(int row) {
    if (row < 0 || row >= _model->rowCount())
        return;
    // Record numbers have a meaning only in the set the result was made from, so that set is used
    // and not dataSet(), which a load may have replaced.
    const DrugDataSetPtr drugs = _model->result().drugs;
    const int first = _model->result().groups.first(_model->groupAt(row));
    Navigator* nav = Navigator::of(this);
    if (!nav || !drugs)
        return;
    const QString field = _model->field();
    // In name mode the row stands for a drug, so its first record opens directly. In any other
    // mode the row is a shared value, and the first record serves only to supply that value for
    // the list.
    if (field.toStdString() == drugDataSetInfo(_country).nameField) {
        nav->push(createDrugDetailsPage(_services, drugs, first));
        return;
    }
    nav->push(
        createDrugListPage(_services, drugs, sameValueList(*drugs, drugs->records[size_t(first)], field)));
}

void DrugSearchPage::copyRow(int row) {
    if (row < 0 || row >= _model->rowCount())
        return;
    QGuiApplication::clipboard()->setText(_model->rowAt(row).title);
    SnackBar::showMessage(this, QStringLiteral("Copied to clipboard"), kCopiedMs);
}

void DrugSearchPage::openFavorites() {
    const FavouritesFile file(
        QString::fromLatin1(_country == DrugCountry::Egypt ? kEgyptianFavouritesFile : kSaudiFavouritesFile));
    // The dialog can outlast the page, so the callback holds a QPointer, which turns null when the
    // page is destroyed, and a name tapped after that is ignored.
    FavouritesDialog::showFavourites(this, file,
                                     [page = QPointer<DrugSearchPage>(this)](const QString& name) {
                                         if (page)
                                             page->openFavourite(name);
                                     });
}

void DrugSearchPage::openFavourite(const QString& name) {
    // The list in force now: a favourite from an older data set, or none loaded, opens nothing.
    const DrugDataSetPtr drugs = dataSet();
    const int record = firstRecordNamed(*drugs, name);
    if (record < 0)
        return;
    // The favourites dialog lives on the window, so the details page goes on the window's navigator.
    if (Navigator* nav = Navigator::root(this))
        nav->push(createDrugDetailsPage(_services, drugs, record));
}

void DrugSearchPage::addToCustomDrugSet(int row) {
    if (row < 0 || row >= _model->rowCount())
        return;
    const DrugDataSetPtr drugs = _model->result().drugs;
    if (!drugs)
        return;
    // A row can stand for several records and only the first is taken: a group of records 4 and 9
    // adds record 4.
    const DrugRecord record = drugs->records[size_t(_model->result().groups.first(_model->groupAt(row)))];
    const std::string field = _model->field().toStdString();
    const DrugValue value = drugValue(record, field);
    // Sameness is judged on the field chosen now, for the held entries as well. Two drugs with
    // different names but one shared value count as the same while that value's field is chosen.
    for (const Json& held : _customDrugSet) {
        if (drugValue(held, field) == value) {
            SnackBar::showMessage(this, QStringLiteral("Drug is already added"), kCopiedMs);
            return;
        }
    }
    _customDrugSet.push_back(record.toJson());
    SnackBar::showMessage(this, QStringLiteral("Drug added successfully"), kCopiedMs);
}

void DrugSearchPage::showCustomDrugSetDialog() {
    (new CustomDrugSetDialog(this, _services, _country, _customDrugSet))->open();
}

void DrugSearchPage::showFilesInDialog() {
    CustomSetsDialog::showSets(this, _country);
}

} // namespace tolvanex
