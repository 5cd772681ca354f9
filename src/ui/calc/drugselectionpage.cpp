/*
 * Shows a searchable list of drugs for one dosage form and opens the calculator for the one
 * chosen. The constructor builds the widgets, then starts a background load whose result lands in
 * _names; changes to the search text or controls rebuild the rows from it through
 * _showSuggestions. Rows carry indexes into _names, not records, so the rows must be rebuilt when
 * the array is replaced. A tap on a row and a pick in the favourites dialog both end in choose(),
 * which writes the selection and then pushes the calculator.
 */
#include "ui/calc/drugselectionpage.h"

#include "core/common/favouritesfile.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/common/favouriteheart.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/searchcontrols.h"
#include "ui/common/searchhelpdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/rowkeys.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// Used only when the spec names a favourites file. The file name and the time a read error stays
// up vary by form; the rest is fixed, with times in milliseconds.
FavouriteHeartConfig heartConfig(const dose::SelectionPageSpec& spec) {
    FavouriteHeartConfig c;
    c.fileName = QString::fromLatin1(spec.favouritesFile);
    c.addedText = QStringLiteral("This item has been added to your favorites!");
    c.removedText = QStringLiteral("This item has been removed from your favorites!");
    c.durationMs = 1000;
    c.readErrorPrefix = QStringLiteral("Error: ");
    c.readErrorMs = spec.readErrorMs;
    c.saveErrorMs = 1000;
    return c;
}

// Turns a null result into an empty but non-null string: Qt compares the two as equal, yet
// isNull() tells them apart.
QString fieldOrEmpty(const Json& record, const char* key) {
    const QString t = searchmode::fieldText(record, key);
    return t.isNull() ? QString(QLatin1String("")) : t;
}

} // namespace

// The spec is kept by reference, so it must outlive the page.
DrugSelectionPage::DrugSelectionPage(const dose::SelectionPageSpec& spec, QWidget* parent)
    : Page(parent)
    , _spec(spec) {
    setObjectName(QString::fromLatin1(spec.pageClass));
    setTitle(QString::fromUtf8(spec.title));
    addHelpButton(QStringLiteral("Search Help"), [this] { _showSearchHelpDialog(); });
    // Must come before the load, whose callbacks use _list, _search and _controls; these are null
    // until the body is built.
    setBody(_buildBody());
    loadJsonData();
}

DrugSelectionPage::~DrugSelectionPage() = default;

DrugSelectionPage* DrugSelectionPage::create(dose::SelectionPage page) {
    return new DrugSelectionPage(dose::selectionPageSpec(page));
}

QWidget* DrugSelectionPage::_buildBody() {
    auto* body = new QWidget(this); // built from the page down: a subtree moved in is styled again
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(Spacing::l, Spacing::s, Spacing::l, Spacing::s);
    SearchControlsConfig config;
    config.switchLabel = QStringLiteral("General Search:");
    config.fieldChooser = SearchControlsConfig::FieldChooser::WhileSwitchOff;
    config.switchFirst = _spec.switchAboveChooser;
    config.fields = {QString::fromLatin1(dose::kTradeName), QString::fromLatin1(dose::kActiveName)};
    _controls = new SearchControls(config, body);
    _search = new QLineEdit(_controls);
    _search->setObjectName(QStringLiteral("searchField"));
    _search->setPlaceholderText(QStringLiteral("Search"));
    QAction* off =
        _search->addAction(Icons::material(QStringLiteral("search_off")), QLineEdit::TrailingPosition);
    off->setObjectName(QStringLiteral("searchOff"));
    // Depending on the form, the icon either empties the search or just drops the keyboard focus
    // and leaves the text.
    connect(off, &QAction::triggered, this, [this] {
        if (_spec.searchOffClears) {
            _search->clear();
            // clear() emits textChanged only if there was text, so this call covers a field that
            // was already empty.
            _showSuggestions();
        } else {
            _search->clearFocus();
        }
    });
    _controls->setSearchField(_search);
    connect(_controls, &SearchControls::searchRequested, this, &DrugSelectionPage::_showSuggestions);
    connect(_controls, &SearchControls::redrawRequested, this, &DrugSelectionPage::_showSuggestions);
    connect(_search, &QLineEdit::textChanged, this, &DrugSelectionPage::_showSuggestions);
    column->addWidget(_controls);

    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("drugSuggestions"));
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSpacing(Spacing::cardGap);
    // The rows are cards of their own: the list adds no padding or highlight around them.
    setVariant(_list, Variant::cardList);
    openRowsByKeys(_list);
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The index was stored by _showSuggestions; the range test keeps a stale one from reading
        // outside _names.
        const int index = item->data(Qt::UserRole).toInt();
        if (index >= 0 && index < int(_names.size()))
            choose(_names[size_t(index)]);
    });
    column->addWidget(_list, 1);

    // The button is a child of the page and in no layout, so it floats over the list and
    // _placeFavouritesButton positions it. For a form without a favourites file the pointer stays
    // null.
    if (_spec.favouritesFile) {
        _favourites = new QPushButton(QStringLiteral("Favorites"), this);
        _favourites->setObjectName(QStringLiteral("favoritesButton"));
        _favourites->setIcon(Icons::material(QStringLiteral("favorite")));
        connect(_favourites, &QPushButton::clicked, this, &DrugSelectionPage::openFavourites);
    }
    return body;
}

// The first lambda runs on the worker with its own copies of the spec and globalCalcNames, so it
// does not touch the page. The second takes over the list. After a failure the third reports the
// error, _names stays an empty array and _loaded stays false.
void DrugSelectionPage::loadJsonData() {
    // The page is usable at once; its name list is deciphered on a worker and listed once it arrives.
    _load.start(
        PageLoadShows::Page,
        [spec = _spec, calcNames = globalCalcNames] { return dose::loadNameList(spec, calcNames); },
        [this](Json names) {
            _names = std::move(names);
            _loaded = true;
            _showSuggestions();
        },
        [this](const QString& error) {
            SnackBar::showMessage(this, QStringLiteral("An error occurred: ") + error);
            _showSuggestions();
        });
}

// Rebuilds the rows from scratch; clear() deletes the old items and their widgets. _shown keeps
// the matching indexes in row order: if the search gives 4 and 9, the first row carries 4 and a
// click on it chooses _names[4].
void DrugSelectionPage::_showSuggestions() {
    _list->clear();
    _shown = dose::suggestionIndexes(_names, _search->text(), _controls->mode(), _spec.matcher);
    for (int index : _shown) {
        auto* item = new QListWidgetItem(_list);
        item->setData(Qt::UserRole, index);
        QWidget* row = _row(_names[size_t(index)]);
        row->ensurePolished(); // the theme's style sheet sets the row's type sizes
        // The list takes a row's height from the item's hint, not from the widget, so the row is
        // measured after polishing and given a small margin above and below.
        item->setSizeHint(row->sizeHint().grownBy(QMargins(0, Spacing::xxs, 0, Spacing::xxs)));
        _list->setItemWidget(item, row);
    }
}

// The card is made without a parent; setItemWidget later hands it to the list.
QWidget* DrugSelectionPage::_row(const Json& record) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("drugRow"));
    setVariant(card, Variant::darkCard);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Spacing::lead, Spacing::snug, Spacing::s, Spacing::snug);
    auto* names = new QVBoxLayout;
    names->setSpacing(Spacing::xxs);
    const QString trade = fieldOrEmpty(record, dose::kTradeName);
    auto* title = new QLabel(trade);
    title->setObjectName(QStringLiteral("tradeName"));
    setVariant(title, Variant::amberTitle);
    auto* subtitle = new QLabel(fieldOrEmpty(record, dose::kActiveName));
    subtitle->setObjectName(QStringLiteral("activeName"));
    setVariant(subtitle, Variant::onDark);
    setTextSize(subtitle, TextSize::caption);
    names->addWidget(title);
    names->addWidget(subtitle);
    row->addLayout(names, 1);
    // The heart gets the trade name, which is also what openFavourites() looks drugs up by.
    if (_spec.favouritesFile)
        row->addWidget(new FavouriteHeart(heartConfig(_spec), trade));
    return card;
}

// Maps the indexes of the last _showSuggestions back to names. A null name still adds an empty
// entry, so the result has one string per row.
QStringList DrugSelectionPage::shownTradeNames() const {
    QStringList out;
    for (int index : _shown)
        out << fieldOrEmpty(_names[size_t(index)], dose::kTradeName);
    return out;
}

// The selection is written before the calculator is made, and stays written even if no page opens.
// The new page goes to the root navigator or the nearest one, as asked, and is deleted if there is
// none.
void DrugSelectionPage::choose(const Json& record, bool onRootNavigator) {
    const dose::CalcForm form = dose::writeSelectedDrug(_spec.page, record);
    Page* calculator = SingleDrugCalculatorPage::forForm(form);
    if (!calculator)
        return; // this form's calculator is not built yet
    Navigator* navigator = onRootNavigator ? Navigator::root(this) : Navigator::of(this);
    if (navigator)
        navigator->push(calculator);
    else
        delete calculator;
}

void DrugSelectionPage::openFavourites() {
    if (!_spec.favouritesFile)
        return;
    FavouritesDialogConfig config;
    // The dialog knows favourites by trade name; one that is not in the loaded list gets a null
    // active name.
    config.activeName = [this](const QString& name) {
        const Json* r = dose::recordByTradeName(_names, name);
        return r ? searchmode::fieldText(*r, dose::kActiveName) : QString();
    };
    // Becomes null when the page is deleted, so a pick that arrives after that does nothing.
    QPointer<DrugSelectionPage> self(this);
    FavouritesDialog::showFavourites(
        this, FavouritesFile(QString::fromLatin1(_spec.favouritesFile)),
        [self](const QString& name) {
            if (!self)
                return;
            // A name that is not in the list, for instance because the load has not finished,
            // opens nothing. The calculator goes on the root navigator here, unlike a tap on a
            // row.
            if (const Json* r = dose::recordByTradeName(self->_names, name))
                self->choose(*r, true);
        },
        config);
}

// The two endings are read as UTF-8 but the title as Latin-1, so a help title with characters
// outside Latin-1 would come out garbled.
SearchHelpContent selectionSearchHelp(const dose::SelectionPageSpec& spec) {
    SearchHelpContent content;
    content.title = QString::fromLatin1(spec.helpTitle);
    content.buttonText = QStringLiteral("Got It");
    content.buttonFontSize = 16;
    content.sections = {
        {QStringLiteral("📌 General Search (Enabled)"),
         {QStringLiteral("• Searches across both Trade Name and Active Ingredient fields"),
          QStringLiteral("• Shows results where either field matches your search term"),
          QString::fromUtf8(spec.generalHelpEnding)}},
        {QStringLiteral("🔍 Specific Field Search (Disabled)"),
         {QStringLiteral("• Searches only in your selected field from the dropdown"),
          QStringLiteral("• \"Start\" option: Finds items where the field begins with your search term"),
          QStringLiteral("• \"Anywhere\" option: Finds items containing your term anywhere in the field"),
          QString::fromUtf8(spec.specificHelpEnding)}},
    };
    return content;
}

void DrugSelectionPage::_showSearchHelpDialog() {
    SearchHelpDialog::showHelp(this, selectionSearchHelp(_spec));
}

void DrugSelectionPage::resizeEvent(QResizeEvent* event) {
    // The button has no layout to move it, so its corner is worked out again from the new size on
    // each resize.
    Page::resizeEvent(event);
    _placeFavouritesButton();
}

void DrugSelectionPage::_placeFavouritesButton() {
    if (!_favourites)
        return;
    // The size comes first because the position depends on it: on a 400 x 700 page a 110 x 36
    // button lands at (280, 654), 10 px from the right and bottom edges. raise() then keeps it
    // above the body.
    _favourites->adjustSize();
    _favourites->move(width() - _favourites->width() - 10, height() - _favourites->height() - 10);
    _favourites->raise();
}

} // namespace tolvanex
