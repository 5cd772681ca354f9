/*
 * Loads treatment texts on a worker, then shows the text for one name at a time. Conditions runs
 * the load and either sets a ConditionsScreen as its body or reports the error. In the screen,
 * names come from the suggestion field, the favourites dialog or the category dialog, and each
 * route has its own rule for changing the selection and looking up the text. The selection and the
 * shown text are separate states: the heart and the two web lookups follow the selection, not the
 * text.
 */
#include "ui/guides/conditionspage.h"

#include "core/guides/guideassets.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/searchcontrols.h"
#include "ui/common/titlesearch.h"
#include "ui/guides/categorysearchdialog.h"
#include "ui/guides/guidewidgets.h"
#include "ui/guides/prescriptionbutton.h"
#include "ui/guides/treatmentview.h"
#include "ui/guides/weblookuppages.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/typeaheadfield.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

// The run-wide globals are read before any control is built, so the Start choice and the heart
// begin with the values the previous screen left.
ConditionsScreen::ConditionsScreen(ConditionsPtr conditions, CategoryMap categories, QWidget* parent)
    : QWidget(parent)
    , _conditions(std::move(conditions))
    , _categories(std::move(categories))
    , _selectedCondition(globalSelectedCondition)
    , _fromBeginning(globalConditionSearchFromBeginning) {
    setObjectName("ConditionsScreen");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::s);
    lay->setSpacing(0);

    SearchControlsConfig config;
    config.switchLabel = QStringLiteral("General Search");
    config.radioLabels = SearchControlsConfig::RadioLabels::BeforeButton;
    config.fieldChooser = SearchControlsConfig::FieldChooser::None;
    config.initial.searchFromBeginning = _fromBeginning;
    _controls = new SearchControls(config, this);
    // The lambda reads _field when it runs, so it can be connected before the field is created,
    // but neither signal may arrive until then because the pointer is still null. It updates
    // _fromBeginning before refreshing, since suggestionsFor reads that member. A closed popup is
    // left closed; the next query picks up the new mode anyway.
    auto refresh = [this] {
        _fromBeginning = _controls->mode().searchFromBeginning;
        globalConditionSearchFromBeginning = _fromBeginning;
        if (_field->isPopupVisible())
            _field->refreshSuggestions();
    };
    connect(_controls, &SearchControls::redrawRequested, this, refresh);
    connect(_controls, &SearchControls::searchRequested, this, refresh);
    lay->addWidget(_controls);
    lay->addSpacing(Spacing::l);

    _field = new TypeAheadField;
    _field->setObjectName("conditionSearch");
    _field->setSuggestionCards(true);
    _field->setSuggestionsCallback([this](const QString& query) { return suggestionsFor(query); });
    addSearchOffAction(_field);
    connect(_field, &TypeAheadField::suggestionSelected, this, &ConditionsScreen::chooseCondition);
    _controls->setSearchField(_field);
    _field->setPlaceholderText(QStringLiteral("Search Conditions"));
    _field->setAccessibleName(QStringLiteral("Search Conditions"));
    lay->addSpacing(Spacing::l);

    _view = new TreatmentView(this, TreatmentView::LineRule::Conditions);
    lay->addWidget(_view, 1);
    lay->addSpacing(Spacing::l);
    lay->addWidget(_buildActionRow());
}

ConditionsScreen::~ConditionsScreen() = default;

// Read from the controls on each call, so there is no stored copy to keep in step. Unlike the
// Start choice it is not written to a global.
bool ConditionsScreen::generalSearch() const {
    return _controls->mode().generalSearch;
}

QString ConditionsScreen::treatmentText() const {
    return _view->treatmentText();
}

QStringList ConditionsScreen::suggestionsFor(const QString& query) const {
    return _conditions->suggestions(query, generalSearch(), _fromBeginning);
}

// Returns the scroll area, which owns the strip through setWidget; the buttons become children of
// the strip when the row takes them. It also creates _heart, so _select must not run before this
// has.
QWidget* ConditionsScreen::_buildActionRow() {
    _actionStrip = new QWidget;
    _actionStrip->setObjectName("conditionsActions");
    auto* row = new QHBoxLayout(_actionStrip);
    row->setContentsMargins(Spacing::xs, Spacing::xxs, Spacing::xs, Spacing::xxs);
    row->setSpacing(Spacing::xs);

    auto* disclaimer = guideIconButton(QStringLiteral("warning"), QStringLiteral("Disclaimer"),
                                       QStringLiteral("Disclaimer"), "disclaimerButton");
    connect(disclaimer, &QToolButton::clicked, this, &ConditionsScreen::showDisclaimer);
    auto* info = guideIconButton(QStringLiteral("info"), QStringLiteral("More Info."),
                                 QStringLiteral("More Info."), "moreInfoButton");
    connect(info, &QToolButton::clicked, this, &ConditionsScreen::openMoreInfo);
    auto* images = guideIconButton(QStringLiteral("image_search"), QString(), QStringLiteral("Image search"),
                                   "imageSearchButton");
    connect(images, &QToolButton::clicked, this, &ConditionsScreen::openImageSearch);
    auto* favourites = new QPushButton(QStringLiteral("Favorites"));
    favourites->setObjectName("favoritesButton");
    favourites->setCursor(Qt::PointingHandCursor);
    connect(favourites, &QPushButton::clicked, this, &ConditionsScreen::openFavourites);
    auto* categories = new QPushButton(QStringLiteral("Show Categories"));
    categories->setObjectName("showCategoriesButton");
    categories->setCursor(Qt::PointingHandCursor);
    connect(categories, &QPushButton::clicked, this, &ConditionsScreen::showCategories);
    _heart = new PrescriptionButton(PrescriptionButton::forConditions(), _selectedCondition);

    // Spread evenly over the row's width; narrower windows scroll the row sideways.
    row->addStretch(1);
    // Six widgets with a stretch before, between and after them make seven equal gaps: 70 spare
    // pixels add 10 to each.
    for (QWidget* w :
         std::initializer_list<QWidget*>{disclaimer, info, images, favourites, categories, _heart}) {
        row->addWidget(w);
        row->addStretch(1);
    }

    auto* scroll = new QScrollArea;
    scroll->setObjectName("conditionsActionsScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the strip grow to the viewport's width, which gives the stretches room to share. Below
    // the strip's minimum width the horizontal scroll bar takes over.
    scroll->setWidgetResizable(true);
    setVariant(scroll, Variant::transparent);
    scroll->setWidget(_actionStrip);
    scroll->viewport()->setAutoFillBackground(false);
    // Measured only now that the row holds all its widgets; an earlier hint would be too small,
    // and with the vertical scroll bar off the buttons would be cut.
    scroll->setFixedHeight(_actionStrip->sizeHint().height() + Spacing::s);
    return scroll;
}

// The one place that changes the selection, keeping the member, the global for the next screen and
// the heart in step. It leaves the shown text alone, so each caller sets that itself.
void ConditionsScreen::_select(const QString& name) {
    _selectedCondition = name;
    globalSelectedCondition = name;
    _heart->setName(name);
}

// Selects without checking that the name has a key, so the selection changes whatever text the
// lookup gives.
void ConditionsScreen::chooseCondition(const QString& name) {
    _select(name);
    searchTreatment(name);
}

void ConditionsScreen::searchTreatment(const QString& name) {
    _view->setTreatmentText(conditionTreatmentText(*_conditions, name));
}

// Looks the name up before selecting it. With A selected and a favourite B that has no key, the
// view shows the text for B while the heart, "More Info." and the image search stay on A.
void ConditionsScreen::chooseFavourite(const QString& name) {
    const std::optional<QString> key = _conditions->findKey(name);
    if (!key) {
        searchTreatment(name);
        return;
    }
    _select(name);
    _view->setTreatmentText(_conditions->text(*key));
}

// Selects first, the reverse of chooseFavourite, so a name without a key still becomes the
// selection.
void ConditionsScreen::chooseFromCategory(const QString& name) {
    // The category file names keys of the treatment file; a name it lacks reads "not found.".
    _select(name);
    const std::optional<QString> key = _conditions->findKey(name);
    _view->setTreatmentText(key ? _conditions->text(*key) : conditionTreatmentText(*_conditions, name));
}

void ConditionsScreen::showDisclaimer() {
    auto* dialog =
        AlertDialog::showAlert(this, kDisclaimerTitle, kConditionsDisclaimerText, {QStringLiteral("OK")});
    dialog->setObjectName("disclaimerDialog");
}

// Needs a selection to build the address from; an empty one gives a short message and opens
// nothing. Without a navigator around the screen the click has no effect.
void ConditionsScreen::openMoreInfo() {
    if (_selectedCondition.isEmpty()) {
        SnackBar::showMessage(this, kSelectConditionFirstText, kSelectDiseaseFirstMs);
        return;
    }
    if (Navigator* nav = Navigator::of(this))
        nav->push(new InfoSearchPageConditions(conditionInfoSearchUrl(_selectedCondition)));
}

// Same guard as openMoreInfo, with its own message but the same display time.
void ConditionsScreen::openImageSearch() {
    if (_selectedCondition.isEmpty()) {
        SnackBar::showMessage(this, kSelectDiseaseFirstText, kSelectDiseaseFirstMs);
        return;
    }
    if (Navigator* nav = Navigator::of(this))
        nav->push(new ImageSearchPagePres(_selectedCondition));
}

void ConditionsScreen::openFavourites() {
    const FavouritesFile file(QString::fromLatin1(kConditionsFavouritesFile));
    auto* dialog = FavouritesDialog::showFavourites(
        this, file, [screen = QPointer<ConditionsScreen>(this)](const QString& name) {
            // The callback holds a guarded pointer, so a pick that comes after the screen is gone
            // does nothing instead of calling into a deleted object.
            if (screen)
                screen->chooseFavourite(name);
        });
    dialog->setObjectName("conditionFavouritesDialog");
}

// The dialog is returned while still open; the choice arrives later through the callback, guarded
// as in openFavourites.
CategorySearchDialog* ConditionsScreen::showCategories() {
    return showCategorySearchDialog(_categories, this,
                                    [screen = QPointer<ConditionsScreen>(this)](const QString& name) {
                                        if (screen)
                                            screen->chooseFromCategory(name);
                                    });
}

// The worker's function captures only the path, by value, and touches no widget. Everything that
// uses the page is in the two callbacks, one for each outcome.
Conditions::Conditions(QWidget* parent, QString assetPath)
    : Page(parent) {
    setObjectName("Conditions");
    setTitle(QStringLiteral("Conditions"));
    // The file is deciphered on a worker; its result arrives once the page stands, so the error dialog
    // has a window to show in.
    _load.start(
        PageLoadShows::Spinner,
        [path = std::move(assetPath)]() -> Result<ConditionsPageData> {
            // Only the treatment file can fail the load, and its error is passed on unchanged; the
            // categories are then taken as loadCategories returns them.
            Result<ConditionsData> conditions = ConditionsData::load(path);
            if (!conditions)
                return Failure{conditions.error()};
            return ConditionsPageData{std::move(conditions).value(), loadCategories()};
        },
        [this](ConditionsPageData data) { _showLoaded(std::move(data)); },
        [this](const QString& error) { _showFailure(error); });
}

Conditions::~Conditions() = default;

// The data is moved into a shared object that is const from here on, so the screen can read but
// not alter it. The signal comes last, so a listener already finds screen() set and in place.
void Conditions::_showLoaded(ConditionsPageData data) {
    _screen = new ConditionsScreen(std::make_shared<const ConditionsData>(std::move(data.conditions)),
                                   std::move(data.categories));
    setBody(_screen);
    Q_EMIT loaded(true);
}

// Reports the failure twice: the alert carries the worker's own error, while the page keeps a
// general line that remains after the alert is closed. _screen stays null, which listeners to
// loaded(false) must expect.
void Conditions::_showFailure(const QString& error) {
    auto* dialog = AlertDialog::showAlert(this, kErrorTitle, QStringLiteral("Error loading data: ") + error,
                                          {kCloseText});
    dialog->setObjectName("conditionsErrorDialog");
    _load.showError(QStringLiteral("Error: ") + exceptionText(QStringLiteral("Error loading data")));
    Q_EMIT loaded(false);
}

// The page uses none of the services, so the parameter is unnamed. It is created without a parent,
// and the caller has to give it an owner.
Page* createConditionsPage(Services&) {
    return new Conditions;
}

} // namespace tolvanex
