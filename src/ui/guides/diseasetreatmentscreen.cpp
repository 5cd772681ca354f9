/*
 * Turns a condition name, picked from the search suggestions or the favourites, into treatment
 * text, and opens information, instructions and pictures for it from a toolbar. The Start choice
 * and the selected condition are held twice: in _selection, which the methods here read, and in
 * the per-country record behind diseaseSelection(), which is written alongside so that the next
 * screen of that country opens with them. A suggestion is selected whatever its lookup yields, a
 * favourite only when the prescriptions hold a matching key. Actions that need a condition ask
 * _needsSelection() first.
 */
#include "ui/guides/diseasetreatmentscreen.h"

#include "ui/common/favouritesdialog.h"
#include "ui/common/searchcontrols.h"
#include "ui/common/titlesearch.h"
#include "ui/guides/guidewidgets.h"
#include "ui/guides/prescriptionbutton.h"
#include "ui/guides/readingdialog.h"
#include "ui/guides/treatmentview.h"
#include "ui/guides/weblookuppages.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "ui/kit/typeaheadfield.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

constexpr int kTreatmentScreenGap = 16;

} // namespace

// The three data pointers are dereferenced later without a check, so they must not be null.
// _selection is a copy taken now: another screen of the same country that changes the shared
// record later does not alter this one. A condition carried over from an earlier screen is
// selected at once for the toolbar, but its treatment is not looked up here.
DiseaseTreatmentScreen::DiseaseTreatmentScreen(PrescriptionCountry country, PrescriptionsPtr prescriptions,
                                               GuideAssetPtr instructions, GuideAssetPtr info,
                                               QWidget* parent)
    : QWidget(parent)
    , _country(country)
    , _selection(diseaseSelection(country))
    , _prescriptions(std::move(prescriptions))
    , _instructions(std::move(instructions))
    , _info(std::move(info)) {
    setObjectName("DiseaseTreatmentScreen");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(kTreatmentScreenGap, kTreatmentScreenGap, kTreatmentScreenGap,
                            kTreatmentScreenGap);
    lay->setSpacing(0);

    SearchControlsConfig config;
    config.switchLabel = QStringLiteral("General Search:");
    config.radioLabels = SearchControlsConfig::RadioLabels::AfterButton;
    config.fieldChooser = SearchControlsConfig::FieldChooser::None;
    // Set before the controls are made, so that they open on the country's last Start / Anywhere
    // choice; the general switch is left at the config's default.
    config.initial.searchFromBeginning = _selection.globalDiseaseSearchFromBeginning;
    _controls = new SearchControls(config, this);
    // The new choice must reach _selection before the refresh, because the suggestions callback
    // reads it from there and not from the controls. The lambda looks up _field when the signal
    // arrives, which is why the field can be created further down; the controls must not emit
    // before that.
    connect(_controls, &SearchControls::redrawRequested, this, [this] {
        _selection.globalDiseaseSearchFromBeginning = _controls->mode().searchFromBeginning;
        diseaseSelection(_country).globalDiseaseSearchFromBeginning =
            _selection.globalDiseaseSearchFromBeginning;
        if (_field->isPopupVisible())
            _field->refreshSuggestions();
    });
    connect(_controls, &SearchControls::searchRequested, this, [this] {
        if (_field->isPopupVisible())
            _field->refreshSuggestions();
    });
    lay->addWidget(_controls);
    lay->addSpacing(kTreatmentScreenGap);

    _field = new TypeAheadField;
    _field->setObjectName("conditionSearch");
    _field->setSuggestionCards(true);
    // Runs for each query and reads both search settings at that moment, so a changed mode needs
    // only a refresh, not a new callback.
    _field->setSuggestionsCallback([this](const QString& query) {
        return diseaseSuggestions(_prescriptions->names(), query, generalSearch(),
                                  _selection.globalDiseaseSearchFromBeginning);
    });
    // Takes the focus away from the field, which closes the suggestions; the text stays.
    addSearchOffAction(_field);
    connect(_field, &TypeAheadField::suggestionSelected, this, &DiseaseTreatmentScreen::chooseCondition);
    _controls->setSearchField(_field); // the rounded outlined look
    _field->setPlaceholderText(QStringLiteral("Search Conditions"));
    _field->setAccessibleName(QStringLiteral("Search Conditions"));
    lay->addSpacing(kTreatmentScreenGap);

    _view = new TreatmentView(this);
    // The stretch of 1 gives the view the spare height; the toolbar below keeps its own.
    lay->addWidget(_view, 1);
    lay->addSpacing(kTreatmentScreenGap);
    lay->addWidget(_buildToolbar(), 0, Qt::AlignHCenter);
}

DiseaseTreatmentScreen::~DiseaseTreatmentScreen() = default;

// Read live from the controls: unlike the Start choice, this switch is copied neither to
// _selection nor to the country's record.
bool DiseaseTreatmentScreen::generalSearch() const {
    return _controls->mode().generalSearch;
}

QString DiseaseTreatmentScreen::treatmentText() const {
    return _view->treatmentText();
}

// The strip's layout has to exist before the first _toolButton() call, which appends to it, and
// the order of the calls is the order of the buttons from left to right. What is returned is the
// scroll area around the strip, so that is the widget the caller lays out.
QWidget* DiseaseTreatmentScreen::_buildToolbar() {
    auto* strip = new QWidget;
    strip->setObjectName("diseaseToolbar");
    strip->setAttribute(Qt::WA_StyledBackground);
    setVariant(strip, Variant::outlineStrip);
    _toolbarLayout = new QHBoxLayout(strip);
    _toolbarLayout->setContentsMargins(Spacing::xs, Spacing::xxs, Spacing::xs, Spacing::xxs);
    _toolbarLayout->setSpacing(Spacing::xs);
    auto* disclaimer =
        _toolButton(QStringLiteral("warning"), QStringLiteral("Disclaimer"), "disclaimerButton");
    connect(disclaimer, &QToolButton::clicked, this, &DiseaseTreatmentScreen::showDisclaimer);
    auto* info = _toolButton(QStringLiteral("info"), QStringLiteral("Show the disease info"), "infoButton");
    connect(info, &QToolButton::clicked, this, &DiseaseTreatmentScreen::showInfo);
    auto* instructions = _toolButton(QStringLiteral("menu_book"),
                                     QStringLiteral("Show the disease instructions"), "instructionsButton");
    connect(instructions, &QToolButton::clicked, this, &DiseaseTreatmentScreen::showInstructions);
    // The empty tooltip makes _toolButton() fall back to "Image search" as the accessible name.
    auto* images = _toolButton(QStringLiteral("image_search"), QString(), "imageSearchButton");
    connect(images, &QToolButton::clicked, this, &DiseaseTreatmentScreen::openImageSearch);
    auto* favourites = new QPushButton(QStringLiteral("Favorites"));
    favourites->setObjectName("favoritesButton");
    favourites->setCursor(Qt::PointingHandCursor);
    connect(favourites, &QPushButton::clicked, this, &DiseaseTreatmentScreen::openFavourites);
    _toolbarLayout->addWidget(favourites);
    // Starts on the condition carried over from the last screen; chooseCondition() and
    // chooseFavourite() rename it afterwards.
    _heart =
        new PrescriptionButton(PrescriptionButton::forCountry(_country), _selection.globalSelectedDisease);
    _toolbarLayout->addWidget(_heart);

    // Sideways scrolling when the window is narrower than the strip.
    auto* scroll = new QScrollArea;
    scroll->setObjectName("diseaseToolbarScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the strip follow the viewport's width down to its own minimum; below that the
    // horizontal scroll bar appears.
    scroll->setWidgetResizable(true);
    scroll->setWidget(strip);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    scroll->setMaximumWidth(QWIDGETSIZE_MAX);
    // Measured once, with the buttons above already in the strip. A taller control added later
    // through toolbarLayout() does not raise this height.
    scroll->setFixedHeight(strip->sizeHint().height() + 2 * Stroke::hairline);
    scroll->setMinimumWidth(qMin(strip->sizeHint().width(), PanelSize::sidePanel));
    return scroll;
}

// Adding the button to the strip's layout also makes the strip its parent, so it is deleted
// together with the toolbar.
QToolButton* DiseaseTreatmentScreen::_toolButton(const QString& icon, const QString& toolTip,
                                                 const char* name) {
    QToolButton* b =
        guideIconButton(icon, toolTip, toolTip.isEmpty() ? QStringLiteral("Image search") : toolTip, name);
    _toolbarLayout->addWidget(b);
    return b;
}

// Selects before looking up, and whatever the lookup gives. The heart gets the same name, so that
// it acts on the condition just chosen.
void DiseaseTreatmentScreen::chooseCondition(const QString& name) {
    _select(name);
    searchTreatment(name);
    _heart->setName(name);
}

// Writes both copies; with only the shared one changed, this screen's toolbar would go on using
// the previous condition.
void DiseaseTreatmentScreen::_select(const QString& name) {
    _selection.globalSelectedDisease = name;
    diseaseSelection(_country).globalSelectedDisease = name;
}

void DiseaseTreatmentScreen::openFavourites() {
    const FavouritesFile file(prescriptionFileInfo(_country).favouritesFile);
    // The callback holds a QPointer because it may run after the screen has been destroyed; the
    // choice is then dropped.
    auto* dialog = FavouritesDialog::showFavourites(
        this, file, [screen = QPointer<DiseaseTreatmentScreen>(this)](const QString& name) {
            if (screen)
                screen->chooseFavourite(name);
        });
    dialog->setObjectName("prescriptionFavouritesDialog");
}

// Works in two steps: searchTreatment() first shows whatever it finds for the name, and that text
// stays if there is no key. With a key, the prescription's text(*key) replaces it. The name as
// stored in the favourites, not the key, becomes the selected condition.
void DiseaseTreatmentScreen::chooseFavourite(const QString& name) {
    searchTreatment(name);
    const std::optional<QString> key = findConditionKey(*_prescriptions, name);
    // The previous condition stays selected and the heart keeps its name, so the toolbar goes on
    // acting on that one although the view has changed.
    if (!key)
        return;
    _view->setTreatmentText(_prescriptions->text(*key));
    _select(name);
    _heart->setName(name);
}

void DiseaseTreatmentScreen::searchTreatment(const QString& name) {
    _view->setTreatmentText(treatmentTextFor(*_prescriptions, name));
}

// Returns true when the caller has to stop, and has then already told the user why. An empty name
// is what stands for no selection.
bool DiseaseTreatmentScreen::_needsSelection() {
    if (!_selection.globalSelectedDisease.isEmpty())
        return false;
    SnackBar::showMessage(this, kSelectDiseaseFirstText, kSelectDiseaseFirstMs);
    return true;
}

void DiseaseTreatmentScreen::showInfo() {
    if (_needsSelection())
        return;
    // The lookup always yields a text to show; found only decides which kind of dialog presents
    // it.
    const ReadingText t = diseaseInfoText(*_info, _selection.globalSelectedDisease);
    ReadingDialog::show(this, t.found ? ReadingDialog::Kind::Reading : ReadingDialog::Kind::NotFound,
                        QStringLiteral("Information"), QStringLiteral("info"), t.text);
}

void DiseaseTreatmentScreen::showInstructions() {
    if (_needsSelection())
        return;
    const ReadingText t = diseaseInstructionsText(*_instructions, _selection.globalSelectedDisease);
    ReadingDialog::show(this, t.found ? ReadingDialog::Kind::Reading : ReadingDialog::Kind::NotFound,
                        QStringLiteral("Instructions"), QStringLiteral("menu_book"), t.text);
}

void DiseaseTreatmentScreen::showDisclaimer() {
    auto* dialog = AlertDialog::showAlert(this, kDisclaimerTitle, kDisclaimerText, {QStringLiteral("OK")});
    dialog->setObjectName("disclaimerDialog");
}

void DiseaseTreatmentScreen::openImageSearch() {
    if (_needsSelection())
        return;
    // The page is created only once a navigator is found; without one the tap does nothing and no
    // page is left without an owner.
    if (Navigator* nav = Navigator::of(this))
        nav->push(new ImageSearchPagePres(_selection.globalSelectedDisease));
}

} // namespace tolvanex
