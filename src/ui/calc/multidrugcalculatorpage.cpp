#include "ui/calc/multidrugcalculatorpage.h"

#include "core/config/services.h"
#include "core/dose/selectionpages.h"
#include "ui/calc/alldrugscalculatorpage.h"
#include "ui/common/searchcontrols.h"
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
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

QString textOf(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) ? json::displayText(record[key]) : QString();
}

} // namespace

PediatricDosageCalculatorAll::PediatricDosageCalculatorAll(const AppConfig& config, QWidget* parent)
    : Page(parent)
    , _config(config) {
    setObjectName(QStringLiteral("PediatricDosageCalculatorAll"));
    setTitle(QStringLiteral("Multi Drug Calculator"));

    auto* body = new QWidget;
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
    column->setSpacing(Spacing::m);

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
    _suggestions->setMinimumHeight(220);
    connect(_suggestions, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseSuggestion(_suggestions->row(item)); });
    column->addWidget(_suggestions);

    _addedColumn = new QVBoxLayout;
    _addedColumn->setSpacing(Spacing::s);
    column->addSpacing(Spacing::l);
    column->addLayout(_addedColumn);
    column->addSpacing(60);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    for (const char* text : {"Interactions", "Calculate"}) {
        auto* b = new QPushButton(QString::fromLatin1(text));
        setVariant(b, Variant::filled);
        bar->addWidget(b);
        _buttons << b;
    }
    connect(_buttons[0], &QPushButton::clicked, this, &PediatricDosageCalculatorAll::interactions);
    connect(_buttons[1], &QPushButton::clicked, this, &PediatricDosageCalculatorAll::calculate);
    outer->addLayout(bar);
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
    _suggestions->clear();
    for (int index : _shown) {
        const Json& r = _list.allDrugs()[size_t(index)];
        auto* item = new QListWidgetItem(textOf(r, dose::kTradeName) + QLatin1Char('\n') +
                                         textOf(r, dose::kActiveName));
        item->setToolTip(dose::titleOfNameList(textOf(r, "sourceFile")));
        _suggestions->addItem(item);
    }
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

Page* createMultiDrugCalculatorPage(Services& services) {
    return new PediatricDosageCalculatorAll(services.config());
}

} // namespace tolvanex
