/*
 * Draws drug search results as cards of varying height and turns mouse and key input into signals
 * that carry a row number. The model keeps the search result and the numbers of its visible
 * groups, and builds a row's texts afresh from the group's first record at each request. The
 * delegate uses one geometry function for measuring, painting and finding the "+", so the three
 * agree. The view follows a press from button down to release, hold or drift, and leaves the
 * action to whoever receives the signal. A model reset gives the row numbers a new meaning, so it
 * also cancels a press in progress.
 */
#include "ui/drugs/drugresultsview.h"

#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyleHints>
#include <cmath>

namespace tolvanex {

namespace {

constexpr int kCardRadius = Radius::box;
constexpr int kCardElevation = Elevation::card;
constexpr int kCardMarginH = Spacing::s;
constexpr int kCardMarginV = Spacing::xs;
constexpr int kPadH = Spacing::l;
constexpr int kPadV = Spacing::m;
constexpr int kChipRadius = Radius::panel;
constexpr int kChipHeight = 28;
constexpr int kPlusSize = 28;
constexpr int kChipPadH = Spacing::m;

const QColor kTradeNameYellow = Named::yellow700;

QFont titleFont(const QFont& base) {
    return textFont(base, TextSize::bodyLarge, QFont::Medium);
}

QFont secondFont(const QFont& base) {
    return textFont(base, TextSize::caption, base.weight());
}

} // namespace

// The cards are dark in every theme, so that the yellow title and the white lines read on them: the
// theme's dark card, as on the category pages.
QColor drugCardColour(const Theme& theme) {
    return theme.darkCard();
}

// Material green 800: white reads on it, and it shows against the dark cards of every theme.
QColor priceChipColour() {
    return Named::priceGreen;
}

namespace {

// The delegate draws only this model's rows: one look-up per row rather than one per role.
DrugResultRow rowOf(const QModelIndex& index) {
    // The cast is unchecked: the index must come straight from a DrugResultsModel. A proxy model
    // between the view and this model would break it.
    return static_cast<const DrugResultsModel*>(index.model())->rowAt(index.row());
}

} // namespace

DrugResultsModel::DrugResultsModel(DrugCountry country, QObject* parent)
    : QAbstractListModel(parent)
    , _country(country) {}

DrugResultsModel::~DrugResultsModel() = default;

void DrugResultsModel::setResult(DrugSearchResult result, const QString& dropdownValue) {
    beginResetModel();
    _result = std::move(result);
    _field = dropdownValue;
    // Computed from the result and the field, so both must be set first. The list maps rows to
    // groups: if it holds {0, 2}, row 1 shows group 2.
    _rows = visibleGroups(_result, _field);
    endResetModel();
}

void DrugResultsModel::setField(const QString& dropdownValue) {
    // Without this, choosing the same field again would reset the view, lay out each row anew and
    // cancel a held press.
    if (dropdownValue == _field)
        return;
    beginResetModel();
    _field = dropdownValue;
    _rows = visibleGroups(_result, _field);
    endResetModel();
}

void DrugResultsModel::clear() {
    beginResetModel();
    // Only the groups and rows go; the field stays, so the next setField with the same value still
    // does nothing.
    _result.groups = {};
    _rows.clear();
    endResetModel();
}

DrugResultRow DrugResultsModel::rowAt(int row) const {
    // The row is not range-checked here or in groupAt, so the caller must pass one from 0 to
    // rowCount() - 1, as data() makes sure of before it calls.
    return drugResultRow(_country, _result.firstRecord(groupAt(row)), _field);
}

int DrugResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant DrugResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(_rows.size()))
        return {};
    const DrugResultRow row = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case TitleRole:
        return row.title;
    case SecondLineRole:
        return row.secondLine;
    case PriceRole:
        return row.price;
    case TradeNameRole:
        return row.tradeName;
    case SingleLineRole:
        return row.singleLine;
    default:
        return {};
    }
}

DrugResultDelegate::DrugResultDelegate(QListView* view)
    : QStyledItemDelegate(view)
    , _view(view) {}

DrugResultDelegate::~DrugResultDelegate() = default;

// Places the parts of a card from the row's top left corner and width. The row's height is not
// read, so sizeHint can pass zero and still get the card that paint will draw.
DrugResultDelegate::Layout DrugResultDelegate::_layout(const QRect& row, const DrugResultRow& drug) const {
    Layout l;
    const bool tradeName = drug.tradeName;
    const bool singleLine = drug.singleLine;
    const QString& title = drug.title;
    const QFont base = _view->font();
    const QFontMetrics titleMetrics(titleFont(base));
    const QFontMetrics secondMetrics(secondFont(base));

    const int cardWidth = row.width() - 2 * kCardMarginH;
    qreal textWidth = cardWidth - 2 * kPadH;
    qreal chipWidth = 0;
    if (tradeName) {
        const QFontMetrics chipMetrics(secondFont(base));
        chipWidth = chipMetrics.horizontalAdvance(drug.price) + 2 * kChipPadH;
        // From the right edge inwards come the "+", a small gap, the chip and a wider gap; the
        // text gives up the width of all four.
        textWidth -= chipWidth + Spacing::m + kPlusSize + Spacing::s;
    }
    // On a very narrow view the paddings and chip can use up the whole width. A remainder of -10
    // becomes 40, so there is still a box to wrap the text in.
    textWidth = std::max<qreal>(textWidth, 40);
    // A wrapped title is measured in a box far taller than any real title, so only the width
    // limits it and the result is its full height.
    const int titleHeight =
        singleLine ? titleMetrics.height()
                   : titleMetrics.boundingRect(QRect(0, 0, int(textWidth), 100000), Qt::TextWordWrap, title)
                         .height();
    const QString& second = drug.secondLine;
    const int secondHeight =
        tradeName
            ? Spacing::xxs +
                  secondMetrics.boundingRect(QRect(0, 0, int(textWidth), 100000), Qt::TextWordWrap, second)
                      .height()
            : 0;
    // The card grows with its text but never gets too low for the chip. Text 24 high beside the 28
    // high chip gives 28, and the text then starts 2 lower to sit in the middle; text 40 high
    // gives 40 and no shift.
    const int contentHeight = std::max(titleHeight + secondHeight, tradeName ? kChipHeight : 0);
    const int cardHeight = contentHeight + 2 * kPadV;

    l.card = QRectF(row.left() + kCardMarginH, row.top() + kCardMarginV, cardWidth, cardHeight);
    const qreal left = l.card.left() + kPadH;
    const qreal top = l.card.top() + kPadV + (contentHeight - titleHeight - secondHeight) / 2.0;
    l.title = QRectF(left, top, textWidth, titleHeight);
    // secondHeight includes the gap above the line, which the top edge has already skipped, so it
    // comes off the height again. The rectangle has a meaning only for trade-name rows, and paint
    // uses it only for those.
    l.second = QRectF(left, top + titleHeight + Spacing::xxs, textWidth, secondHeight - Spacing::xxs);
    // Other rows keep the default, empty rectangles, which contain no point, so a tap on such a
    // row can never count as a tap on the "+".
    if (tradeName) {
        l.plus = QRectF(l.card.right() - kPadH - kPlusSize, l.card.center().y() - kPlusSize / 2.0, kPlusSize,
                        kPlusSize);
        l.chip = QRectF(l.plus.left() - Spacing::s - chipWidth, l.card.center().y() - kChipHeight / 2.0,
                        chipWidth, kChipHeight);
    }
    return l;
}

QSize DrugResultDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // Heights follow the viewport's present width, so they go stale when it changes; resizeEvent
    // asks for a new layout then.
    const int width = _view->viewport()->width();
    const Layout l = _layout(QRect(0, 0, width, 0), rowOf(index));
    return QSize(width, int(std::ceil(l.card.height())) + 2 * kCardMarginV);
}

// row must be the rectangle the row is painted in, in viewport coordinates; the answer is in the
// same coordinates.
QRectF DrugResultDelegate::plusRect(const QRect& row, const QModelIndex& index) const {
    return _layout(row, rowOf(index)).plus;
}

void DrugResultDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const DrugResultRow drug = rowOf(index);
    const Layout l = _layout(option.rect, drug);
    const bool tradeName = drug.tradeName;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    Elevation::paint(*p, l.card, kCardRadius, kCardElevation);
    QPainterPath card;
    card.addRoundedRect(l.card, kCardRadius, kCardRadius);
    QColor fill = drugCardColour(Theme::current());
    // Tested before hover, so the stronger highlight wins when both states are set.
    if (option.state & QStyle::State_Sunken)
        fill = fill.lighter(140);
    else if (option.state & QStyle::State_MouseOver)
        fill = fill.lighter(120);
    p->fillPath(card, fill);
    if (option.state & QStyle::State_HasFocus && _view->hasFocus()) {
        p->setPen(QPen(Theme::current().primaryLight, Stroke::focus));
        p->drawPath(card);
    }

    const QFont base = _view->font();
    const QString& title = drug.title;
    p->setFont(titleFont(base));
    p->setPen(tradeName ? kTradeNameYellow : OnDark::text);
    if (drug.singleLine) {
        const QString elided =
            QFontMetrics(titleFont(base)).elidedText(title, Qt::ElideRight, int(l.title.width()));
        p->drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    } else {
        // Font, width and wrapping must match those _layout measured with, or the lines would
        // break elsewhere and no longer fit the card's height.
        p->drawText(l.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    }
    if (tradeName) {
        p->setFont(secondFont(base));
        // This pen also serves the price below; filling the chip's path in between does not change
        // it.
        p->setPen(OnDark::text);
        p->drawText(l.second, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, drug.secondLine);
        QPainterPath chip;
        chip.addRoundedRect(l.chip, kChipRadius, kChipRadius);
        p->fillPath(chip, priceChipColour());
        p->drawText(l.chip, Qt::AlignCenter, drug.price);
        Icons::material(QStringLiteral("add_circle_outline"), OnDark::text)
            .paint(p, l.plus.toRect(), Qt::AlignCenter);
    }
    p->restore();
}

DrugResultsView::DrugResultsView(QWidget* parent)
    : QListView(parent) {
    setObjectName("drugResults");
    setItemDelegate(new DrugResultDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // A large result lays out a batch at a time, so typing never waits for the last row. A row's
    // height wraps its title and second line (30-60 us a row), and the view may run two batches in one
    // turn (the delayed layout's and the next batch's timer): a batch of 100 keeps that turn well
    // inside a frame, where 200 took 13-18 ms.
    setLayoutMode(QListView::Batched);
    setBatchSize(100);
    setVariant(this, Variant::transparent);
    viewport()->setAutoFillBackground(false);
    _hold.setSingleShot(true);
    _hold.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&_hold, &QTimer::timeout, this, [this] {
        // The row is cleared before the signal goes out, so the release that ends a long press
        // finds -1 and does not report a tap too.
        const int row = std::exchange(_pressRow, -1);
        if (row >= 0)
            Q_EMIT rowLongPressed(row);
    });
}

DrugResultsView::~DrugResultsView() = default;

void DrugResultsView::reset() {
    _pressRow = -1;
    _hold.stop();
    QListView::reset();
}

void DrugResultsView::mousePressEvent(QMouseEvent* event) {
    // The base class goes first and keeps its own handling, such as the current row that
    // keyPressEvent later reads.
    QListView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    _pressRow = index.isValid() ? index.row() : -1;
    _pressAt = event->position().toPoint();
    if (_pressRow >= 0)
        _hold.start();
}

void DrugResultsView::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    // A press that drifts is neither a tap nor a hold. With a drag distance of 10, moving 6 across
    // and 5 down adds up to 11 and cancels it, while exactly 10 does not.
    if (_pressRow >= 0 &&
        (event->position().toPoint() - _pressAt).manhattanLength() > QApplication::startDragDistance()) {
        _pressRow = -1;
        _hold.stop();
    }
}

void DrugResultsView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    _hold.stop();
    // The press is used up whatever follows. It counts only if it is still alive and ends on the
    // row where it began.
    const int row = std::exchange(_pressRow, -1);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (row < 0 || !index.isValid() || index.row() != row)
        return;
    // Relies on the delegate set in the constructor; replacing it with another type would make
    // this cast wrong. visualRect gives the rectangle the row is painted in, so the area tested is
    // the icon as drawn.
    const auto* delegate = static_cast<DrugResultDelegate*>(itemDelegate());
    if (delegate->plusRect(visualRect(index), index).contains(event->position()))
        Q_EMIT rowPlusTapped(row);
    else
        Q_EMIT rowTapped(row);
}

void DrugResultsView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        Q_EMIT rowLongPressed(index.row());
}

void DrugResultsView::keyPressEvent(QKeyEvent* event) {
    // Returns without the base class, which would otherwise act on the key as well. With no
    // current row, Enter goes to the base class like other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT rowTapped(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

void DrugResultsView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // A change of height alone wraps nothing differently, so it does not cost a new layout.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout(); // wrapped titles change height with the width
}

} // namespace tolvanex
