#include "ui/calc/multidrugcalculatorpage.h"

#include "core/config/services.h"
#include "core/dose/multidrugfavourites.h"
#include "core/dose/selectionpages.h"
#include "ui/calc/alldrugscalculatorpage.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/calc/formicon.h"
#include "ui/calc/scrollingcolumn.h"
#include "ui/common/favouriteheart.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/searchcontrols.h"
#include "ui/common/searchhelpdialog.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// A row that scrolls sideways when it is wider than the page; it is as high as its row, plus the scroll
// bar while that shows.
class SideScrollingBar : public QScrollArea {
public:
    QSize sizeHint() const override {
        const QWidget* row = widget();
        if (!row)
            return QScrollArea::sizeHint();
        const bool scrolls = row->minimumSizeHint().width() > viewport()->width();
        return {row->sizeHint().width(),
                row->sizeHint().height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0)};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        updateGeometry();
    }
};

QString textOf(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) ? json::displayText(record[key]) : QString();
}

// The hearts of the suggestions: the look comes from all seven form files, a tap changes the file of
// the drug's own form.
FavouriteHeartConfig multiDrugHeart(const dose::MultiDrugList& list) {
    FavouriteHeartConfig c;
    c.addedText = QStringLiteral("This item has been added to your favorites!");
    c.removedText = QStringLiteral("This item has been removed from your favorites!");
    c.durationMs = 1000;
    c.saveErrorMs = 2000;
    FavouriteHeartConfig::Files files;
    files.prepare = &dose::ensureMultiDrugFavourites;
    files.isFavourite = &dose::isMultiDrugFavourite;
    files.fileFor = [&list](const QString& name) {
        return dose::multiDrugFavouriteFileFor(list.allDrugs(), name);
    };
    files.noFileText = QString::fromLatin1(dose::kNoFavouriteCategory);
    files.noFileMs = 1000;
    c.files = std::move(files);
    return c;
}

// A suggestion: a raised card with the form picture, the trade name in amber over the active name and
// the drug's heart. A row given to another drug keeps its widgets and its heart reads the new name.
class SuggestionRow : public QFrame {
public:
    explicit SuggestionRow(const dose::MultiDrugList& list) {
        setObjectName(QStringLiteral("drugRow"));
        setVariant(this, Variant::darkCard);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Spacing::m, Spacing::s, Spacing::s, Spacing::s);
        row->setSpacing(Spacing::m);
        _icon = formIconLabel(QString(), 50, this);
        row->addWidget(_icon);
        auto* names = new QVBoxLayout;
        names->setSpacing(Spacing::xxs);
        _title = new QLabel(this);
        _title->setObjectName(QStringLiteral("tradeName"));
        setVariant(_title, Variant::amberTitle);
        _active = new QLabel(this);
        _active->setObjectName(QStringLiteral("activeName"));
        _active->setWordWrap(true);
        setVariant(_active, Variant::onDark);
        setTextSize(_active, TextSize::caption);
        names->addWidget(_title);
        names->addWidget(_active);
        row->addLayout(names, 1);
        _heart = new FavouriteHeart(multiDrugHeart(list), QString(), this);
        row->addWidget(_heart);
        Elevation::apply(this, 4, 15);
    }

    void show(const Json& record) {
        const QString source = textOf(record, "sourceFile");
        if (_icon->property("sourceFile").toString() != source)
            setFormIcon(_icon, source);
        _title->setText(textOf(record, dose::kTradeName));
        _active->setText(textOf(record, dose::kActiveName));
        _heart->setName(_title->text());
    }
    FavouriteHeart* heart() const { return _heart; }

private:
    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QLabel* _active = nullptr;
    FavouriteHeart* _heart = nullptr;
};

} // namespace

PediatricDosageCalculatorAll::PediatricDosageCalculatorAll(const AppConfig& config, QWidget* parent)
    : Page(parent)
    , _config(config) {
    setObjectName(QStringLiteral("PediatricDosageCalculatorAll"));
    setTitle(QStringLiteral("Multi Drug Calculator"));
    addActionButton(Icons::material(QStringLiteral("help_outline")), QStringLiteral("Search Help"), [this] {
        _showCalculatorHelpDialog();
    })->setObjectName(QStringLiteral("searchHelp"));

    auto* body = new QWidget;
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const ScrollingColumn scroll = makeScrollingColumn(Spacing::m);
    QVBoxLayout* column = scroll.column;

    SearchControlsConfig controls;
    controls.switchLabel = QStringLiteral("General Search:");
    controls.fieldChooser = SearchControlsConfig::FieldChooser::WhileSwitchOff;
    controls.fields = {QString::fromLatin1(dose::kTradeName), QString::fromLatin1(dose::kActiveName)};
    _controls = new SearchControls(controls);
    _search = new QLineEdit;
    _search->setObjectName(QStringLiteral("searchField"));
    _search->setPlaceholderText(QStringLiteral("Search"));
    QAction* off =
        _search->addAction(Icons::material(QStringLiteral("search_off")), QLineEdit::TrailingPosition);
    connect(off, &QAction::triggered, _search, [this] { _search->clearFocus(); });
    _controls->setSearchField(_search);
    connect(_controls, &SearchControls::searchRequested, this,
            &PediatricDosageCalculatorAll::_showSuggestions);
    connect(_controls, &SearchControls::redrawRequested, this,
            &PediatricDosageCalculatorAll::_showSuggestions);
    connect(_search, &QLineEdit::textChanged, this, &PediatricDosageCalculatorAll::_showSuggestions);
    column->addWidget(_controls);

    _suggestions = new QListWidget;
    _suggestions->setObjectName(QStringLiteral("drugSuggestions"));
    _suggestions->setSelectionMode(QAbstractItemView::NoSelection);
    _suggestions->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _suggestions->setMinimumHeight(260);
    _suggestions->setFrameShape(QFrame::NoFrame);
    _suggestions->setSpacing(Spacing::xs);
    // The rows are raised cards of their own: the list adds no padding or highlight around them.
    setVariant(_suggestions, Variant::cardList);
    connect(_suggestions, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseSuggestion(_suggestions->row(item)); });
    column->addWidget(_suggestions);

    _addedColumn = new QVBoxLayout;
    _addedColumn->setSpacing(Spacing::s);
    column->addSpacing(Spacing::l);
    column->addLayout(_addedColumn);
    column->addSpacing(60);
    column->addStretch(1);
    outer->addWidget(scroll.scroll, 1);

    // The bottom bar spans the page and scrolls sideways when its buttons need more than the page has,
    // so a narrow floating window neither widens the page nor cuts a button off.
    auto* barRow = new QWidget;
    auto* bar = new QHBoxLayout(barRow);
    bar->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    for (const char* text : {"Interactions", "Calculate", "Favorites"}) {
        auto* b = new QPushButton(QString::fromLatin1(text));
        setVariant(b, Variant::filled);
        bar->addWidget(b);
        _buttons << b;
    }
    auto* barScroll = new SideScrollingBar;
    barScroll->setObjectName(QStringLiteral("bottomBar"));
    barScroll->setWidget(barRow);
    barScroll->setWidgetResizable(true);
    barScroll->setFrameShape(QFrame::NoFrame);
    barScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    barScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    barScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setVariant(barScroll, Variant::transparent);
    connect(_buttons[0], &QPushButton::clicked, this, &PediatricDosageCalculatorAll::interactions);
    connect(_buttons[1], &QPushButton::clicked, this, &PediatricDosageCalculatorAll::calculate);
    connect(_buttons[2], &QPushButton::clicked, this, [this] { showFavoritesDialog(); });
    outer->addWidget(barScroll);
    setBody(body);

    _list.loadAll();
    _showSuggestions();
}

PediatricDosageCalculatorAll::~PediatricDosageCalculatorAll() = default;

QPushButton* PediatricDosageCalculatorAll::button(const QString& text) const {
    for (QPushButton* b : _buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void PediatricDosageCalculatorAll::_showSuggestions() {
    _shown = _list.suggestions(_search->text(), _controls->mode());
    // Rows are reused for the new suggestions; only the surplus is removed or the shortfall added.
    while (_suggestions->count() > int(_shown.size()))
        delete _suggestions->takeItem(_suggestions->count() - 1);
    for (int i = 0; i < int(_shown.size()); ++i) {
        QListWidgetItem* item = _suggestions->item(i);
        SuggestionRow* row = nullptr;
        if (item) {
            row = static_cast<SuggestionRow*>(_suggestions->itemWidget(item));
        } else {
            item = new QListWidgetItem(_suggestions);
            row = new SuggestionRow(_list);
            _suggestions->setItemWidget(item, row);
        }
        const Json& record = _list.allDrugs()[size_t(_shown[size_t(i)])];
        row->show(record);
        item->setToolTip(dose::titleOfNameList(textOf(record, "sourceFile")));
        row->ensurePolished(); // the theme's style sheet sets the row's type sizes
        item->setSizeHint(row->sizeHint().grownBy(QMargins(0, 2, 0, 2)));
    }
}

FavouriteHeart* PediatricDosageCalculatorAll::heart(int row) const {
    QListWidgetItem* item = _suggestions->item(row);
    auto* widget = item ? static_cast<SuggestionRow*>(_suggestions->itemWidget(item)) : nullptr;
    return widget ? widget->heart() : nullptr;
}

void PediatricDosageCalculatorAll::chooseSuggestion(int row) {
    if (row < 0 || row >= int(_shown.size()))
        return;
    if (auto message = _list.add(_list.allDrugs()[size_t(_shown[size_t(row)])])) {
        SnackBar::showMessage(this, *message, dose::kMultiDrugMessageMs);
        return;
    }
    _rebuildAdded();
}

void PediatricDosageCalculatorAll::removeDrug(int index) {
    _list.remove(index);
    _rebuildAdded();
}

void PediatricDosageCalculatorAll::_rebuildAdded() {
    while (QLayoutItem* item = _addedColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int i = 0;
    for (const Json& d : _list.added()) {
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("addedDrug"));
        setVariant(card, Variant::calcCard);
        auto* row = new QHBoxLayout(card);
        row->setSpacing(Spacing::m);
        row->addWidget(formIconLabel(textOf(d, "sourceFile"), 50, card));
        auto* texts = new QVBoxLayout;
        auto* title = new QLabel(textOf(d, dose::kTradeName));
        setVariant(title, Variant::amberTitle);
        auto* active = new QLabel(QStringLiteral("Active Name: ") + textOf(d, dose::kActiveName));
        setVariant(active, Variant::onDark);
        active->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(active);
        row->addLayout(texts, 1);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removeDrug"));
        remove->setIcon(Icons::material(QStringLiteral("delete"), Qt::white));
        remove->setToolTip(QStringLiteral("Remove"));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, i] {
            // The card goes with the list it belongs to: remove it once this click has returned.
            QTimer::singleShot(0, this, [this, i] { removeDrug(i); });
        });
        row->addWidget(remove);
        _addedColumn->addWidget(card);
        ++i;
    }
}

void PediatricDosageCalculatorAll::calculate() {
    if (_list.added().empty()) {
        SnackBar::showMessage(this, QString::fromLatin1(dose::kSelectOneDrug), dose::kMultiDrugMessageMs);
        return;
    }
    if (Navigator* nav = Navigator::of(this))
        nav->push(new PedActualDoseCalculationAllDrugs(_list.selectedDrugs()));
}

void PediatricDosageCalculatorAll::interactions() {
    if (_list.added().size() < 2) {
        SnackBar::showMessage(this, QString::fromLatin1(dose::kAddTwoDrugs), dose::kMultiDrugMessageMs);
        return;
    }
    auto handOver = _list.interactions();
    if (Navigator* nav = Navigator::of(this))
        nav->push(new InteractionCheckerPagePass(std::move(handOver.activeIngredients),
                                                 std::move(handOver.tradeNameToActive), _config));
}

FavouritesDialog* PediatricDosageCalculatorAll::showFavoritesDialog() {
    QPointer<PediatricDosageCalculatorAll> self(this);
    FavouritesDialogConfig config;
    config.activeName = [self](const QString& name) {
        return self ? dose::favouriteActiveName(self->_list.allDrugs(), name) : QString();
    };
    config.filter = [self](const QStringList& names, const QString& text, bool activeNames) {
        return self ? dose::filterMultiDrugFavourites(names, text, activeNames, self->_list.allDrugs())
                    : names;
    };
    config.onAdd = [self](const QString& name) {
        if (!self)
            return;
        self->addFavoriteToAddedDrugs(name);
        SnackBar::showMessage(self, name + QLatin1String(dose::kAddedToTheList), dose::kMultiDrugMessageMs);
    };
    config.closeText = QStringLiteral("Close");
    auto* dialog = new FavouritesDialog(this, dose::fetchMultiDrugFavourites(), {}, std::move(config));
    dialog->open();
    return dialog;
}

void PediatricDosageCalculatorAll::addFavoriteToAddedDrugs(const QString& tradeName) {
    if (auto message = _list.addFavourite(tradeName)) {
        SnackBar::showMessage(this, *message, dose::kMultiDrugMessageMs);
        return;
    }
    _rebuildAdded();
}

void PediatricDosageCalculatorAll::_showCalculatorHelpDialog() {
    SearchHelpContent content = selectionSearchHelp(dose::selectionPageSpec(dose::SelectionPage::AllSyrup));
    content.sections.append(
        {QStringLiteral("💡 Calculator Tips:"),
         {QStringLiteral("• Add multiple medications to calculate combined dosages"),
          QStringLiteral("• Check interactions before calculating for safety"),
          QStringLiteral("• Use favorites to quickly access frequently used medications"),
          QStringLiteral(
              "• Different medication forms (syrups, drops, etc.) have different calculation methods")}});
    SearchHelpDialog::showHelp(this, content);
}

Page* createMultiDrugCalculatorPage(Services& services) {
    return new PediatricDosageCalculatorAll(services.config());
}

} // namespace tolvanex
