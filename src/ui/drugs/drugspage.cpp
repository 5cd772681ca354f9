/*
 * Searches one category's records by typed text and shows the fields of the record that is picked.
 * The constructor builds the widgets and then starts the load; _loaded() stores the data set and
 * uncovers the content. From then on the search field calls _suggestionsFor(), which leaves the
 * matching record numbers in _shown, and a picked row goes through chooseRecord() to a rebuilt
 * details list. Suggestion row n is record _shown[n], and drawing, copying and picking all depend
 * on this. A CategoryPageConfig carries the differences between the drug and the cosmetics page,
 * so both run the same code.
 */
#include "ui/drugs/drugspage.h"

#include "core/config/appconfig.h"
#include "ui/drugs/categoryrows.h"
#include "ui/drugs/leafletviewerpage.h"
#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/colours.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/typeaheadfield.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

const QString kGeneralSearchHeading = QStringLiteral("📌 General Search (Enabled)");
const QString kSpecificHeading = QStringLiteral("🔍 Specific Field Search (Disabled)");
const QString kEdaLine =
    QStringLiteral("All drug data has been collected from EDA (The Egyptian Drug Authority).");

CategoryPageConfig makeDrugCategory() {
    CategoryPageConfig c;
    c.objectName = QStringLiteral("DrugsPage");
    // Ends in a colon and a space because _getDrugList() appends the error's own text when
    // loadErrorWithMessage is set.
    c.loadErrorText = QStringLiteral("Error loading data: ");
    c.helpToolTip = QStringLiteral("Search Help");
    c.generalFields = {kTradeNameKey, kGenericsKey, kRegistrationKey};
    c.chooserFields = {QString::fromLatin1(kTradeNameKey), QString::fromLatin1(kGenericsKey),
                       QString::fromLatin1(kRegistrationKey)};
    c.switchLabel = QStringLiteral("General Search:");
    // Hidden keys are left out of the details list only; they have no effect on what a search
    // matches.
    c.hiddenKeys = {QString::fromLatin1(kPdfPathKey)};
    c.help.buttonText = QStringLiteral("Got It");
    c.help.buttonFontSize = 16;
    c.help.sections = {
        {kGeneralSearchHeading,
         {QStringLiteral("• Searches across all fields: Trade Name, Generics, and Registration No"),
          QStringLiteral("• Shows results where any field matches your search term"),
          QStringLiteral("• Best for quick searches when you're not sure which field contains your term")}},
        {kSpecificHeading,
         {QStringLiteral("• Searches only in your selected field from the dropdown"),
          QStringLiteral("• \"Start\" option: Finds items where the field begins with your search term"),
          QStringLiteral("• \"Anywhere\" option: Finds items containing your term anywhere in the field"),
          QStringLiteral("• Best when you know exactly which field to search"), QString(), kEdaLine}},
    };
    return c;
}

CategoryPageConfig makeCosmetics() {
    CategoryPageConfig c;
    c.objectName = QStringLiteral("cosmetics");
    // A fixed file makes the page independent of globalDrugTypeFile, which is read only when this
    // is empty.
    c.fixedAsset = QString::fromLatin1(kCosmeticsAsset);
    c.spinnerWhileLoading = false;
    c.loadErrorText = QStringLiteral("Error loading data");
    c.loadErrorWithMessage = false;
    c.loadErrorMs = 1000;
    // The generics field is searched here although it is neither in the chooser nor in the
    // details. A general search can therefore find a product through text that the page does not
    // show.
    c.generalFields = {kTradeNameKey, kRegistrationKey, kGenericsKey};
    c.chooserFields = {QString::fromLatin1(kTradeNameKey), QString::fromLatin1(kRegistrationKey)};
    c.switchLabel = QStringLiteral("General Search");
    c.radioLabels = SearchControlsConfig::RadioLabels::BeforeButton;
    c.yellowTitleWithSubtitle = false;
    c.hiddenKeys = {QString::fromLatin1(kPdfPathKey), QString::fromLatin1(kGenericsKey)};
    c.dividers = true;
    c.leafletButton = false;
    c.help.sections = {
        {kGeneralSearchHeading,
         {QStringLiteral("• Searches across all cosmetic product fields: Trade Name, Registration No, and "
                         "other details"),
          QStringLiteral("• Shows results where any field matches your search term"),
          QStringLiteral("• Best for quick searches when you're not sure which field contains your term")}},
        {kSpecificHeading,
         {QStringLiteral("• Searches only in your selected field from the dropdown"),
          QStringLiteral("• \"Start\" option: Finds products where the field begins with your search term"),
          QStringLiteral("• \"Anywhere\" option: Finds products containing your term anywhere in the field"),
          QStringLiteral("• Best when you know exactly which field to search (e.g., searching by exact Trade "
                         "Name or Registration No)")}},
        {QStringLiteral("💡 Tips:"),
         {QStringLiteral("• Use general search first, then refine with specific field search if needed"),
          QStringLiteral("• For quick lookups, search by Registration No for official product details"),
          QStringLiteral("• Trade Name searches will show all matching cosmetic products"), QString(),
          kEdaLine}},
    };
    return c;
}

// A card title: a missing "Trade Name" leaves it empty.
QString cardText(const DrugRecord& record, const char* key) {
    const QString text = drugValue(record, key).displayText();
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace

const CategoryPageConfig& CategoryPageConfig::drugCategory() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for any page. Building it at that point also means the heading strings above are
    // normally constructed before they are copied in.
    static const CategoryPageConfig c = makeDrugCategory();
    return c;
}

const CategoryPageConfig& CategoryPageConfig::cosmeticsProducts() {
    static const CategoryPageConfig c = makeCosmetics();
    return c;
}

DrugsPage::DrugsPage(HttpClient& http, Clock& clock, const AppConfig& config, QWidget* parent)
    : DrugsPage(CategoryPageConfig::drugCategory(), &http, &clock, config, parent) {}

// http and clock may be null, and are needed only to open a leaflet. The widgets must all exist
// before _getDrugList() is called at the end, because _loaded() uses the stack and the search
// field.
DrugsPage::DrugsPage(const CategoryPageConfig& config, HttpClient* http, Clock* clock,
                     const AppConfig& appConfig, QWidget* parent)
    : Page(parent)
    , _config(config)
    , _http(http)
    , _clock(clock)
    , _appConfig(appConfig) {
    setObjectName(config.objectName);
    setTitle(QStringLiteral("Drug Search"));
    QToolButton* help = addHelpButton(config.helpToolTip, [this] { _showDrugSearchHelpDialog(); });
    help->setObjectName(QStringLiteral("searchHelp"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, 0);
    column->setSpacing(Spacing::s);
    column->addWidget(_buildSearchBar());
    _detailsScroll = new QScrollArea;
    _detailsScroll->setObjectName(QStringLiteral("drugDetails"));
    _detailsScroll->setWidgetResizable(true);
    _detailsScroll->setFrameShape(QFrame::NoFrame);
    _detailsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVariant(_detailsScroll, Variant::transparent);
    column->addWidget(_detailsScroll, 1);
    // Nothing is chosen yet, so this puts in an empty list and gives the scroll area a widget from
    // the start.
    _buildDrugDetails();

    _stack = new QStackedWidget;
    auto* spinnerBox = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    auto* spinner = new CircularProgressIndicator;
    spinner->setObjectName(QStringLiteral("loadingIndicator"));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // The order of these two calls fixes the indexes: 0 is the spinner and 1 the content. The
    // choice below and _loaded() both rely on it.
    _stack->addWidget(spinnerBox);
    _stack->addWidget(content);
    _stack->setCurrentIndex(config.spinnerWhileLoading ? 0 : 1);
    setBody(_stack);

    _getDrugList();
}

DrugsPage::~DrugsPage() = default;

QWidget* DrugsPage::_buildSearchBar() {
    SearchControlsConfig config;
    config.switchLabel = _config.switchLabel;
    config.radioLabels = _config.radioLabels;
    config.fieldChooser = SearchControlsConfig::FieldChooser::WhileSwitchOff;
    config.fields = _config.chooserFields;
    config.switchResetsChooser = false;
    config.fieldChoiceClearsText = true;
    _controls = new SearchControls(config);

    _field = new TypeAheadField;
    _field->setObjectName(QStringLiteral("searchField"));
    _field->setPlaceholderText(QStringLiteral("Search"));
    QAction* off =
        _field->addAction(Icons::material(QStringLiteral("search_off")), QLineEdit::TrailingPosition);
    off->setObjectName(QStringLiteral("searchOff"));
    // Gives up the focus and leaves the typed text as it is. While the focus is away, changes of
    // the search mode do not refresh the suggestions.
    connect(off, &QAction::triggered, _field, [this] { _field->clearFocus(); });
    // The callback returns the titles and also refills _shown. With _shown holding 12 and 40, row
    // 1 is record 40 for the subtitle, the copy action and the selection alike.
    _field->setSuggestionsCallback([this](const QString& q) { return _suggestionsFor(q); });
    std::function<QString(int)> subtitle;
    // Without subtitles the function stays empty, and the delegate is given an empty
    // std::function. Otherwise it looks the row up at the time it is asked, since _shown changes
    // with each query.
    if (_config.yellowTitleWithSubtitle)
        subtitle = [this](int row) {
            return row >= 0 && row < int(_shown.size()) && _set
                       ? cardText(_set->record(_shown[size_t(row)]), kGenericsKey)
                       : QString();
        };
    _field->setItemDelegate(new CategorySuggestionDelegate(
        _config.yellowTitleWithSubtitle ? kCategoryTitleYellow : OnDark::text, subtitle));
    // The delegate paints the copy icon; the field runs it.
    _field->setRowAction({{},
                          QStringLiteral("Copy"),
                          [this](int row, const QString&) {
                              // _shown is replaced by each query, so a row number from an earlier
                              // list may lie past its end; such a row copies nothing.
                              if (row >= 0 && row < int(_shown.size()) && _set)
                                  QApplication::clipboard()->setText(
                                      suggestionCopyText(_set->record(_shown[size_t(row)])));
                          },
                          &CategorySuggestionDelegate::copyIconRect});
    // The pick goes by row and not by title, because several records can carry the same trade name
    // and a lookup by name would reach only the first of them.
    connect(_field, &TypeAheadField::suggestionRowSelected, this, [this](int row) {
        if (row >= 0 && row < int(_shown.size()))
            chooseRecord(_shown[size_t(row)]);
    });
    _controls->setSearchField(_field);
    // The text is the same but the mode has changed, and _suggestionsFor() reads the mode anew
    // each time, so asking again is enough to get the right rows. A field without focus is left
    // alone.
    const auto refresh = [this] {
        if (_field->hasFocus())
            _field->refreshSuggestions();
    };
    connect(_controls, &SearchControls::searchRequested, this, refresh);
    connect(_controls, &SearchControls::redrawRequested, this, refresh);
    return _controls;
}

void DrugsPage::_getDrugList() {
    // The file name is settled once, before the read starts, and copied into the reading step.
    // That step touches no member of the page, and a later change of globalDrugTypeFile does not
    // affect a load under way.
    const QString asset = _config.fixedAsset.isEmpty() ? globalDrugTypeFile : _config.fixedAsset;
    // The page keeps its own spinner (or, for cosmetics, its search bar) while the file is read.
    _load.start(
        PageLoadShows::Page, [asset] { return loadCategoryAsset(asset); },
        [this](CategoryDataSetPtr set) { _loaded(std::move(set)); },
        [this](const QString& error) {
            SnackBar::showMessage(
                this, _config.loadErrorWithMessage ? _config.loadErrorText + error : _config.loadErrorText,
                _config.loadErrorMs);
            // A failed read ends like a good one, with a set made from an empty array. The spinner
            // goes away and searches find nothing, instead of the page waiting for data that will
            // not come.
            _loaded(parseCategoryRecords("[]"));
        });
}

void DrugsPage::_loaded(CategoryDataSetPtr set) {
    // The set has to be in place before the refresh below, because _suggestionsFor() answers with
    // an empty list as long as _set is null.
    _set = std::move(set);
    _loading = false;
    _stack->setCurrentIndex(1);
    // A query typed while the data were loading is answered now, not at the next keystroke.
    if (_field->hasFocus() || !_field->text().isEmpty())
        _field->refreshSuggestions();
}

QStringList DrugsPage::_suggestionsFor(const QString& query) {
    // Cleared before the early return too, so that an empty answer never leaves old record numbers
    // behind it.
    _shown.clear();
    if (!_set)
        return {};
    _shown = categorySuggestions(*_set, query, _controls->mode(), _config.generalFields);
    QStringList titles;
    titles.reserve(qsizetype(_shown.size()));
    // A record without a trade name still adds an empty title. Skipping it would shift the later
    // rows against _shown, and a tap would then open the wrong record.
    for (int i : _shown)
        titles << cardText(_set->record(i), kTradeNameKey);
    return titles;
}

// Only the trade name is copied, also when the row shows the generics as a subtitle.
QString DrugsPage::suggestionCopyText(const DrugRecord& record) {
    return categoryText(record, kTradeNameKey);
}

// Compares the whole text, case included, and returns the first match. The loop tests _set as
// well, so the answer before the data have arrived is -1, the same as for an unknown name.
int DrugsPage::recordNamed(const QString& trade) const {
    for (int i = 0; _set && i < _set->size(); ++i)
        if (categoryText(_set->record(i), kTradeNameKey) == trade)
            return i;
    return -1;
}

void DrugsPage::chooseRecord(int index) {
    if (!_set || index < 0 || index >= _set->size())
        return;
    _chosen = index;
    // The address belongs to the record chosen before. It is settled for the new one ahead of
    // _buildDrugDetails(), which makes the leaflet button only if there is an address; with
    // leafletButton off it stays empty.
    _leafletAddress.reset();
    if (_config.leafletButton)
        _leafletAddress = leafletLinkFor(_set->record(index), _appConfig.dataRawBase);
    _buildDrugDetails();
}

// Makes a whole new list each time instead of changing the old one. With no record chosen the list
// holds just the stretch.
void DrugsPage::_buildDrugDetails() {
    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("detailsList"));
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, Spacing::l);
    column->setSpacing(Spacing::xs);
    // The old button is deleted along with the old list at the end, so the pointer is dropped
    // first and stays null unless a new button is made.
    _leafletButton = nullptr;
    if (_chosen && _set) {
        const DrugRecord record = _set->record(*_chosen);
        // forEachField() does not tell which field is the last, so a first pass counts them. The
        // count takes in hidden fields as well.
        size_t count = 0;
        record.forEachField([&count](std::string_view, const DrugValue&) { ++count; });
        size_t i = 0;
        record.forEachField([&](std::string_view name, const DrugValue& value) {
            // A string_view need not end in a null character, so the length is passed along.
            const QString key = QString::fromUtf8(name.data(), qsizetype(name.size()));
            if (!_config.hiddenKeys.contains(key))
                column->addWidget(new CategoryDetailRow(key, value.textForm()));
            // Draws a line after each field except the last of the record: with four fields, i + 1
            // < 4 holds for i = 0, 1 and 2.
            if (_config.dividers && i + 1 < count) {
                auto* line = new QFrame;
                line->setObjectName(QStringLiteral("detailDivider"));
                line->setFixedHeight(1);
                setVariant(line, Variant::divider);
                column->addWidget(line);
            }
            ++i;
        });
        if (_leafletAddress) {
            _leafletButton = new QPushButton(QStringLiteral("Search for the Pamphlet"));
            _leafletButton->setObjectName(QStringLiteral("leafletButton"));
            setVariant(_leafletButton, Variant::filled);
            connect(_leafletButton, &QPushButton::clicked, this, &DrugsPage::_openLeaflet);
            column->addSpacing(Spacing::s);
            column->addWidget(_leafletButton, 0, Qt::AlignHCenter);
        }
    }
    // Takes up the spare height, so a short record keeps its rows at the top.
    column->addStretch(1);
    _details = details;
    // QScrollArea takes ownership of the new widget and deletes the one before it. The layout is
    // filled by now, as QScrollArea expects of a widget it is given, and _details already points
    // to the new list.
    _detailsScroll->setWidget(details); // the old list goes
}

// Reads the keys back from the row widgets on the page, so hidden keys are missing, and the result
// is empty while no record is chosen.
QStringList DrugsPage::detailKeys() const {
    QStringList keys;
    if (_details)
        for (const CategoryDetailRow* row : _details->findChildren<CategoryDetailRow*>())
            keys << row->key();
    return keys;
}

void DrugsPage::_openLeaflet() {
    // All three are dereferenced below, and the two service pointers are null on a page made
    // without them.
    if (!_leafletAddress || !_http || !_clock)
        return;
    if (Navigator* navigator = Navigator::of(this))
        navigator->push(new LeafletViewerPage(*_http, *_clock, _appConfig, *_leafletAddress));
}

void DrugsPage::_showDrugSearchHelpDialog() {
    SearchHelpDialog::showHelp(this, _config.help);
}

// Passes null for the HTTP client and the clock. This works because its configuration turns the
// leaflet button off, so no address is ever set; turning it on would need both services here.
cosmetics::cosmetics(const AppConfig& config, QWidget* parent)
    : DrugsPage(CategoryPageConfig::cosmeticsProducts(), nullptr, nullptr, config, parent) {}

cosmetics::~cosmetics() = default;

} // namespace tolvanex
