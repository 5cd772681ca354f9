#include "ui/calc/multidrugcalculatorpage.h"

#include "core/config/services.h"
#include "core/dose/multidrugfavourites.h"
#include "core/dose/multidrugsuggestionmodel.h"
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
#include "ui/kit/cardlistview.h"
#include "ui/kit/focusring.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/rowkeys.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// The bottom bar: a row that spans the page and, once it needs more width than the page has, moves into
// a scroll area of its own that scrolls it sideways (made then, once), so that a narrow window neither
// widens the page nor cuts a button off, and a page at its usual width builds no scroll area nobody
// sees. It is as high as its row, plus the scroll bar while that shows.
class SideScrollingBar : public QWidget {
public:
    explicit SideScrollingBar(QWidget* parent)
        : QWidget(parent) {
        _layout = new QVBoxLayout(this);
        _layout->setContentsMargins(0, 0, 0, 0);
        _row = new QWidget(this);
        _layout->addWidget(_row);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    QWidget* row() const { return _row; }

    QSize sizeHint() const override {
        const QSize row = _row->sizeHint();
        const bool scrolls = _scroll && _row->minimumSizeHint().width() > _scroll->viewport()->width();
        return {row.width(),
                row.height() + (scrolls ? _scroll->horizontalScrollBar()->sizeHint().height() : 0)};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (!_scroll && _row->minimumSizeHint().width() > width())
            _scrollSideways();
        updateGeometry();
    }

private:
    void _scrollSideways() {
        _scroll = new QScrollArea(this);
        _scroll->setFrameShape(QFrame::NoFrame);
        _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVariant(_scroll, Variant::transparent);
        _layout->removeWidget(_row);
        _scroll->setWidget(_row);
        _scroll->setWidgetResizable(true);
        _layout->addWidget(_scroll);
        _scroll->show();
    }

    QVBoxLayout* _layout;
    QWidget* _row;
    QScrollArea* _scroll = nullptr;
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

// A suggestion: a raised card with the form picture, the trade name in amber over the active name
// (wrapped to the card's width) and the drug's heart at the right. The view paints only the rows on
// screen; a row's height is measured once for a width.
class SuggestionDelegate : public QStyledItemDelegate {
public:
    static constexpr int kIcon = 50;
    static constexpr int kHeart = 36; // the heart's hit area, a button's, around its 24 px picture
    static constexpr int kRadius = Radius::box;
    static constexpr QMargins kPadding{Spacing::m, Spacing::s, Spacing::s, Spacing::s};
    static constexpr int kGrown = 2; // each card stands 2 px taller than its content at top and bottom

    explicit SuggestionDelegate(QListView* view)
        : QStyledItemDelegate(view)
        , _view(view) {}

    // The card fills the row; these are its parts, in viewport coordinates.
    static QRect heartRect(const QRect& row) {
        const QRect inner = row.marginsRemoved(kPadding);
        return QRect(inner.right() + 1 - kHeart, inner.center().y() + 1 - kHeart / 2, kHeart, kHeart);
    }

    // The names' width in a row of this width: between the picture and the heart.
    static int textWidth(int rowWidth) {
        return rowWidth - kPadding.left() - kPadding.right() - kIcon - kHeart - 2 * Spacing::m;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int width = _rowWidth();
        if (width != _measuredWidth || option.font != _measuredFont) {
            _texts.clear();
            _measuredWidth = width;
            _measuredFont = option.font;
        }
        const Texts t = _textsOf(option.font, index, width);
        const int content = std::max({kIcon, kHeart, t.titleHeight + Spacing::xxs + t.activeHeight});
        return {width, content + kPadding.top() + kPadding.bottom() + 2 * kGrown};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Theme& theme = Theme::current();
        const QRect card = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        Elevation::paint(*p, card, kRadius, Elevation::card);
        QPainterPath box;
        box.addRoundedRect(card, kRadius, kRadius);
        p->fillPath(box, theme.primaryDark);

        const QRect inner = card.marginsRemoved(kPadding);
        const qreal ratio = p->device()->devicePixelRatioF();
        const QString source = index.data(dose::MultiDrugSuggestionModel::SourceFileRole).toString();
        QWidget* viewport = _view->viewport();
        p->drawPixmap(inner.left(), inner.center().y() + 1 - kIcon / 2,
                      formIconPixmap(source, kIcon, ratio, viewport, [viewport] { viewport->update(); }));

        // The two lines share the height the card leaves them, each centred in its half of the rest
        // (a pixel higher, as the rows' labels were laid out).
        const Texts t = _shownTextsOf(option.font, index, card.width());
        const int left = inner.left() + kIcon + Spacing::m;
        const int spare = std::max(0, inner.height() - t.titleHeight - Spacing::xxs - t.activeHeight);
        const QRect title(left, inner.top() - 1, t.width, t.titleHeight + spare / 2);
        const QRect active(left, title.bottom() + 1 + Spacing::xxs, t.width,
                           t.activeHeight + spare - spare / 2);
        p->setFont(t.titleFont);
        p->setPen(kAmber);
        p->drawText(title, Qt::AlignLeft | Qt::AlignVCenter, t.elidedTrade);
        p->setFont(t.activeFont);
        p->setPen(OnDark::text);
        p->drawText(active, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, t.active);

        const QRect heart = heartRect(card);
        if (option.state & QStyle::State_MouseOver &&
            heart.contains(_view->viewport()->mapFromGlobal(QCursor::pos()))) {
            p->setPen(Qt::NoPen);
            p->setBrush(theme.dark ? withAlpha(theme.primaryLight, 0x1A) : withAlpha(theme.primary, 0x1A));
            p->drawRoundedRect(heart, Radius::small, Radius::small);
        }
        const bool favourite = index.data(dose::MultiDrugSuggestionModel::FavouriteRole).toBool();
        const QPixmap picture =
            favourite ? Icons::materialPixmap(QStringLiteral("favorite"), 24, FavouriteHeart::kRed, ratio)
                      : Icons::materialPixmap(QStringLiteral("favorite_border"), 24, {}, ratio);
        p->drawPixmap(heart.left() + 6, heart.top() + 5, picture); // where the button drew it

        // The keyboard's row: Return, Enter or Space chooses it, Ctrl+Space marks it.
        if (_view->hasFocus() && _view->currentIndex() == index)
            paintFocusMark(*p, QRectF(card).adjusted(1, 1, -1, -1), kRadius - 1, theme.link(), Stroke::focus);
        p->restore();
    }

private:
    static inline const QColor kAmber = Named::yellow700;

    static QColor withAlpha(QColor c, int alpha) {
        c.setAlpha(alpha);
        return c;
    }

    struct Texts {
        QString trade, elidedTrade, active;
        QFont titleFont, activeFont;
        int width = 0, titleHeight = 0, activeHeight = 0;
        bool elided = false; // elidedTrade is set: only a row that is painted needs it
    };

    // The width the view gives a row: the viewport's less the list's spacing on both sides.
    int _rowWidth() const { return std::max(0, _view->viewport()->width() - 2 * _view->spacing()); }

    // A row's texts laid out for a row of this width. Shaping a text is the dear part of a row, so they
    // are laid out once and kept by record for the width and font the rows were last measured at. Its
    // height is all a row's measure needs; the trade name is cut to the width once the row is painted.
    Texts _textsOf(const QFont& font, const QModelIndex& index, int rowWidth) const {
        if (rowWidth != _measuredWidth || font != _measuredFont)
            return _layOut(font, index, textWidth(rowWidth));
        const int record = index.data(dose::MultiDrugSuggestionModel::RecordRole).toInt();
        auto it = _texts.find(record);
        if (it == _texts.end())
            it = _texts.insert(record, _layOut(font, index, textWidth(rowWidth)));
        return *it;
    }

    Texts _shownTextsOf(const QFont& font, const QModelIndex& index, int rowWidth) const {
        if (rowWidth != _measuredWidth || font != _measuredFont)
            return _elide(_layOut(font, index, textWidth(rowWidth)));
        const int record = index.data(dose::MultiDrugSuggestionModel::RecordRole).toInt();
        auto it = _texts.find(record);
        if (it == _texts.end())
            it = _texts.insert(record, _layOut(font, index, textWidth(rowWidth)));
        if (!it->elided)
            *it = _elide(*it);
        return *it;
    }

    static Texts _layOut(const QFont& font, const QModelIndex& index, int width) {
        Texts t;
        t.trade = index.data(dose::MultiDrugSuggestionModel::TradeNameRole).toString();
        t.active = index.data(dose::MultiDrugSuggestionModel::ActiveNameRole).toString();
        t.titleFont = font;
        t.titleFont.setPixelSize(TextSize::bodyLarge);
        t.titleFont.setBold(true);
        t.activeFont = font;
        t.activeFont.setPixelSize(TextSize::body);
        t.width = std::max(1, width);
        t.titleHeight = QFontMetrics(t.titleFont).height();
        t.activeHeight = QFontMetrics(t.activeFont)
                             .boundingRect(QRect(0, 0, t.width, 100000), Qt::TextWordWrap, t.active)
                             .height();
        return t;
    }

    static Texts _elide(Texts t) {
        t.elidedTrade = QFontMetrics(t.titleFont).elidedText(t.trade, Qt::ElideRight, t.width);
        t.elided = true;
        return t;
    }

    QListView* _view;
    mutable int _measuredWidth = -1;
    mutable QFont _measuredFont;
    mutable QHash<int, Texts> _texts; // by record, for _measuredWidth and _measuredFont
};

} // namespace

PediatricDosageCalculatorAll::PediatricDosageCalculatorAll(const AppConfig& config, QWidget* parent)
    : Page(parent)
    , _config(config)
    , _heart(multiDrugHeart(_list)) {
    setObjectName(QStringLiteral("PediatricDosageCalculatorAll"));
    setTitle(QStringLiteral("Multi Drug Calculator"));
    addHelpButton(QStringLiteral("Search Help"), [this] {
        _showCalculatorHelpDialog();
    })->setObjectName(QStringLiteral("searchHelp"));

    // Built from the page down: a widget put into a tree that holds it already is styled once, while
    // a finished subtree put in later is styled again, widget by widget (the application's style sheet).
    auto* body = new QWidget(this);
    setBody(body);
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const ScrollingColumn scroll = makeScrollingColumn(Spacing::m, body);
    outer->addWidget(scroll.scroll, 1);
    QVBoxLayout* column = scroll.column;

    SearchControlsConfig controls;
    controls.switchLabel = QStringLiteral("General Search:");
    controls.fieldChooser = SearchControlsConfig::FieldChooser::WhileSwitchOff;
    controls.fields = {QString::fromLatin1(dose::kTradeName), QString::fromLatin1(dose::kActiveName)};
    QWidget* content = scroll.scroll->widget();
    _controls = new SearchControls(controls, content);
    _search = new QLineEdit(_controls);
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

    _model = new dose::MultiDrugSuggestionModel(_list, this);
    _suggestions = new CardListView(content);
    _suggestions->setObjectName(QStringLiteral("drugSuggestions"));
    _suggestions->setModel(_model);
    _suggestions->setItemDelegate(new SuggestionDelegate(_suggestions));
    _suggestions->setSelectionMode(QAbstractItemView::NoSelection);
    _suggestions->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _suggestions->setResizeMode(QListView::Adjust);
    _suggestions->setMinimumHeight(PanelSize::suggestions);
    _suggestions->setFrameShape(QFrame::NoFrame);
    _suggestions->setSpacing(Spacing::xs);
    _suggestions->setMouseTracking(true);
    _suggestions->viewport()->setAttribute(Qt::WA_Hover);
    // The keyboard reaches the list with Tab; a tap does not leave a focus mark on it.
    _suggestions->setFocusPolicy(Qt::TabFocus);
    // The rows are raised cards of their own: the list adds no padding or highlight around them.
    setVariant(_suggestions, Variant::cardList);
    _suggestions->onTap = [this](const QModelIndex& index, QPoint at) {
        if (SuggestionDelegate::heartRect(_suggestions->visualRect(index)).contains(at))
            toggleHeart(index.row());
        else
            chooseSuggestion(index.row());
    };
    openRowsByKeys(_suggestions, [this](const QModelIndex& index) { chooseSuggestion(index.row()); });
    _suggestions->toolTipAt = [this](const QModelIndex& index, QPoint at, QRect& part) {
        // The heart is a part of its own; both say which list the drug is from.
        const QRect row = _suggestions->visualRect(index);
        const QRect heart = SuggestionDelegate::heartRect(row);
        part = heart.contains(at) ? heart : row;
        return index.data(Qt::ToolTipRole).toString();
    };
    _suggestions->viewport()->installEventFilter(this);
    _suggestions->installEventFilter(this);
    column->addWidget(_suggestions);

    _addedColumn = new QVBoxLayout;
    _addedColumn->setSpacing(Spacing::s);
    column->addSpacing(Spacing::l);
    column->addLayout(_addedColumn);
    column->addSpacing(Spacing::clearFab);
    column->addStretch(1);

    // The bottom bar spans the page and scrolls sideways when its buttons need more than the page has,
    // so a narrow floating window neither widens the page nor cuts a button off.
    auto* barScroll = new SideScrollingBar(body);
    auto* bar = new QHBoxLayout(barScroll->row());
    bar->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    for (const char* text : {"Interactions", "Calculate", "Favorites"}) {
        auto* b = new QPushButton(QString::fromLatin1(text), barScroll->row());
        setVariant(b, Variant::filled);
        bar->addWidget(b);
        _buttons << b;
    }
    barScroll->setObjectName(QStringLiteral("bottomBar"));
    connect(_buttons[0], &QPushButton::clicked, this, &PediatricDosageCalculatorAll::interactions);
    connect(_buttons[1], &QPushButton::clicked, this, &PediatricDosageCalculatorAll::calculate);
    connect(_buttons[2], &QPushButton::clicked, this, [this] { showFavoritesDialog(); });
    outer->addWidget(barScroll);

    // The page is usable while the lists are read: what is typed meanwhile is searched once they are in.
    // The rows come in a turn of their own after the lists: lists read while the page was built would
    // otherwise be laid out and painted in the frame that opens it.
    _load.start(
        PageLoadShows::Page, [] { return Result<Json>(dose::MultiDrugList::readAll()); },
        [this](Json all) {
            QTimer::singleShot(0, this, [this, all = std::move(all)]() mutable {
                _list.setAllDrugs(std::move(all));
                _loaded = true;
                _showSuggestions();
            });
        },
        [](const QString&) {});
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
    _model->setSuggestions(_list.suggestions(_search->text(), _controls->mode()));
}

QRect PediatricDosageCalculatorAll::heartRect(int row) const {
    const QModelIndex index = _model->index(row);
    return index.isValid() ? SuggestionDelegate::heartRect(_suggestions->visualRect(index)) : QRect();
}

bool PediatricDosageCalculatorAll::heartShowsFavourite(int row) const {
    return _model->index(row).data(dose::MultiDrugSuggestionModel::FavouriteRole).toBool();
}

void PediatricDosageCalculatorAll::toggleHeart(int row) {
    if (row < 0 || row >= _model->rowCount())
        return;
    const QString name = _model->index(row).data(dose::MultiDrugSuggestionModel::TradeNameRole).toString();
    // While the change is being saved the heart shows what was asked for; the answer sets it to what
    // the file holds (a failure: as it was).
    const bool shown = heartShowsFavourite(row);
    QPointer<PediatricDosageCalculatorAll> self(this);
    if (toggleFavourite(this, _heart, name, [self, name, shown](std::optional<bool> saved) {
            if (self)
                self->_model->setFavourite(name, saved.value_or(shown));
        }))
        _model->setFavourite(name, !shown);
}

void PediatricDosageCalculatorAll::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // The hearts read the favourites as they first show, and again with every search. The seven files are
    // made (once per installation, each put on the disk) and read on a worker first; the hearts then read
    // them here from what that read kept, and so see any heart tapped meanwhile. The worker never
    // replaces a file, so a favourite saved while it runs stays.
    if (!_favouritesSetUp) {
        _favouritesSetUp = true;
        _favouritesSetUpWork.run(
            [] {
                const bool made = dose::ensureMultiDrugFavourites().ok();
                if (made)
                    dose::fetchMultiDrugFavourites();
                return made;
            },
            [this](bool) {
                _favouritesRead = true;
                _model->readFavourites();
            });
    }
}

bool PediatricDosageCalculatorAll::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _suggestions->viewport() && event->type() == QEvent::MouseMove) {
        // The heart answers to the pointer as a button would: a hand over it and its hover tint.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = _suggestions->indexAt(at);
        const QRect heart =
            index.isValid() ? SuggestionDelegate::heartRect(_suggestions->visualRect(index)) : QRect();
        const bool over = heart.contains(at);
        if (over)
            _suggestions->viewport()->setCursor(Qt::PointingHandCursor);
        else
            _suggestions->viewport()->unsetCursor();
        if (heart != _hoveredHeart || !over) {
            _suggestions->viewport()->update(_hoveredHeart);
            _hoveredHeart = over ? heart : QRect();
            _suggestions->viewport()->update(_hoveredHeart);
        }
    }
    // Return, Enter and Space choose the keyboard's row (openRowsByKeys); Ctrl+Space is a tap on its
    // heart.
    if (watched == _suggestions && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = _suggestions->currentIndex();
        if (current.isValid() && key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
            if (!key->isAutoRepeat())
                toggleHeart(current.row());
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void PediatricDosageCalculatorAll::chooseSuggestion(int row) {
    const int record = _model->recordAt(row);
    if (record < 0)
        return;
    if (auto message = _list.add(_list.allDrugs()[size_t(record)])) {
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
        remove->setIcon(Icons::material(QStringLiteral("delete"), OnDark::text));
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
    config.reload = []() -> std::optional<QStringList> {
        return dose::fetchMultiDrugFavourites();
    };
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
