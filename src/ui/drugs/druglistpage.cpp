/*
 * Shows record numbers as cards and turns mouse input on them into opening a record or copying its
 * name. The page filters the incoming numbers once and gives them to its model, which from then on
 * holds the only list; sorting reorders that list in place. A row is therefore a position in the
 * current order and is turned into a record number only at the moment of use. The delegate asks
 * the model for name and price and paints them. Left-button events are caught on the view's
 * viewport, where _hold, _pressed and _held together decide between a tap and a long press.
 */
#include "ui/drugs/druglistpage.h"

#include "core/drugs/drugdetails.h"
#include "ui/drugs/drugdetailspage.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

// The page's list of record numbers; the list is the page's own and is reordered in place.
class DrugListModel : public QAbstractListModel {
public:
    enum Role { PriceRole = Qt::UserRole + 1 };

    DrugListModel(DrugDataSetPtr drugs, std::vector<int> records, QObject* parent)
        : QAbstractListModel(parent)
        , _drugs(std::move(drugs))
        , _records(std::move(records)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(_records.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        // Two look-ups: the row picks a record number, and that number picks the record. With
        // _records {7, 2}, row 1 shows record 2 of the data set. The second look-up has no range
        // check because the page's constructor has already dropped numbers outside the set.
        const DrugRecord record = _drugs->records[size_t(_records[size_t(index.row())])];
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return drugName(_drugs->country, record);
        if (role == PriceRole)
            return priceWithCurrency(_drugs->country, record);
        return {};
    }

    const std::vector<int>& records() const { return _records; }
    // sortRecords gets the data set to compare by and the list to reorder. The model reset around
    // it makes the view forget what it knew of the rows, since after the sort a row may stand for
    // another record.
    template <class Sort> void sort(Sort sortRecords) {
        beginResetModel();
        sortRecords(*_drugs, _records);
        endResetModel();
    }

private:
    DrugDataSetPtr _drugs;
    std::vector<int> _records;
};

namespace {

constexpr int kCardHeight = 60;

// One card per row: the name on the left, cut with an ellipsis, the price badge on the right. The cards
// touch; each lifts off the page by its shadow.
class DrugCardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // No width of its own: a list row spans the view, whatever width the view has now. (A width taken
    // from the first layout stays cached and made the cards wider than a narrower window.)
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, kCardHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const Theme& theme = Theme::current();
        const QMarginsF shadow = Elevation::extent(Elevation::suggestion);
        // Only the sides give up room for the shadow. Taking its extent off the top and bottom as
        // well would open gaps between the cards.
        const QRectF card =
            QRectF(option.rect).marginsRemoved(QMarginsF(shadow.left(), 0, shadow.right(), 0));
        Elevation::paint(*painter, card, DrugListPage::kCardRadius, Elevation::suggestion);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        QColor fill = theme.card;
        // Hover has to show on light and dark themes alike: a light card gets a little darker,
        // while a dark one gets lighter, as darkening it further would hardly be seen.
        if (option.state & QStyle::State_MouseOver)
            fill = fill.lightness() > 128 ? fill.darker(104) : fill.lighter(118);
        painter->setBrush(fill);
        painter->drawRoundedRect(card, DrugListPage::kCardRadius, DrugListPage::kCardRadius);

        QFont font = option.font;
        font.setPixelSize(TextSize::body);
        const QFontMetrics metrics(font);
        const QString price = index.data(DrugListModel::PriceRole).toString();
        // The badge is measured first, as wide as its price needs, and is set against the right
        // edge; the name gets what is left.
        const int badgeWidth = metrics.horizontalAdvance(price) + 2 * Spacing::m;
        const int badgeHeight = metrics.height() + Spacing::s;
        const QRectF badge(card.right() - Spacing::l - badgeWidth, card.center().y() - badgeHeight / 2.0,
                           badgeWidth, badgeHeight);
        painter->setBrush(DrugListPage::kBadgeGreen);
        // The corner radius stops at half the badge's height, where the ends are full half
        // circles.
        const qreal radius = std::min<qreal>(DrugListPage::kBadgeRadius, badgeHeight / 2.0);
        painter->drawRoundedRect(badge, radius, radius);
        painter->setFont(font);
        painter->setPen(OnDark::text);
        painter->drawText(badge, Qt::AlignCenter, price);

        QFont nameFont = font;
        nameFont.setPixelSize(TextSize::bodyLarge);
        painter->setFont(nameFont);
        painter->setPen(theme.text);
        // The name ends a gap before the badge. On a narrow window a long price can leave less
        // than nothing, so the width is held at zero and never goes negative.
        const QRectF nameBox(card.left() + Spacing::l, card.top(),
                             std::max(0.0, badge.left() - Spacing::m - card.left() - Spacing::l),
                             card.height());
        // Measured in nameFont, the font it is drawn in; the smaller badge font would let the name
        // run past its box.
        const QString name =
            QFontMetrics(nameFont).elidedText(index.data().toString(), Qt::ElideRight, int(nameBox.width()));
        painter->drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, name);
        painter->restore();
    }
};

QToolButton* sortButton(const char* icon, const char* objectName, const QString& tip) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(objectName));
    b->setIcon(Icons::material(QString::fromLatin1(icon)));
    b->setIconSize(IconSize::standard);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(tip);
    return b;
}

} // namespace

// A null data set is replaced before anything reads it, so the rest of the page can use _drugs
// without a check. The parameter may have been moved from by then, which is why the code below
// reads _drugs and not dataSet.
DrugListPage::DrugListPage(Services& services, DrugDataSetPtr dataSet, DrugList list, QWidget* parent)
    : Page(parent)
    , _services(services)
    , _drugs(dataSet ? std::move(dataSet) : emptyDrugDataSet(DrugCountry::Egypt))
    , _model(nullptr)
    , _view(new QListView)
    , _hold(new QTimer(this)) {
    setObjectName("DrugListPage");
    setTitle(list.title);
    // Record numbers that the set does not hold are dropped rather than read past its end.
    std::erase_if(list.records, [n = _drugs->records.size()](int r) { return r < 0 || size_t(r) >= n; });
    // Created only here because the model takes over the filtered numbers; list.records is empty
    // of use after this line.
    _model = new DrugListModel(_drugs, std::move(list.records), this);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, Spacing::xs, 0, 0);
    column->setSpacing(Spacing::xs);
    auto* sortRow = new QHBoxLayout;
    sortRow->addStretch(1);
    sortRow->addWidget(new QLabel(QStringLiteral("Sort by: ")));
    sortRow->addStretch(1);
    QToolButton* byName = sortButton("sort_by_alpha", "sortByNameButton", QStringLiteral("Sort by name"));
    connect(byName, &QToolButton::clicked, this, &DrugListPage::sortByName);
    sortRow->addWidget(byName);
    sortRow->addStretch(1);
    QToolButton* byPrice = sortButton("money", "sortByPriceButton", QStringLiteral("Sort by price"));
    connect(byPrice, &QToolButton::clicked, this, &DrugListPage::sortByPrice);
    sortRow->addWidget(byPrice);
    sortRow->addStretch(1);
    column->addLayout(sortRow);

    _view->setObjectName("drugList");
    _view->setModel(_model);
    _view->setItemDelegate(new DrugCardDelegate(_view));
    // Holds because sizeHint gives the same height for every row. The view may then measure one
    // card and reuse the result, so a delegate with varying heights would need this switched off.
    _view->setUniformItemSizes(true);
    _view->setMouseTracking(true);
    _view->setSelectionMode(QAbstractItemView::NoSelection);
    _view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _view->setFrameShape(QFrame::NoFrame);
    _view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view->viewport()->setAttribute(Qt::WA_Hover);
    // The page sees the viewport's events before the list view does, which lets eventFilter keep
    // left clicks to itself.
    _view->viewport()->installEventFilter(this);
    connect(_view, &QListView::activated, this, [this](const QModelIndex& index) {
        // Enter on a row; taps are told apart from long presses below.
        if (QApplication::mouseButtons() == Qt::NoButton)
            openRecord(index.row());
    });
    column->addWidget(_view, 1);
    setBody(body);

    _hold->setSingleShot(true);
    _hold->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(_hold, &QTimer::timeout, this, [this] {
        // Marks the press as used up, so that the release that follows does not open the record as
        // well.
        _held = true;
        copyName(_pressed);
    });
}

DrugListPage::~DrugListPage() = default;

const std::vector<int>& DrugListPage::records() const {
    return _model->records();
}

void DrugListPage::sortByName() {
    _model->sort(sortDrugsByName);
}

void DrugListPage::sortByPrice() {
    _model->sort(sortDrugsByPrice);
}

void DrugListPage::openRecord(int row) {
    if (row < 0 || row >= _model->rowCount())
        return;
    // The row is translated through the order shown now, so after a sort the same row can open
    // another record. The details page gets the same data set, which the record number indexes.
    Navigator::of(this)->push(createDrugDetailsPage(_services, _drugs, records()[size_t(row)]));
}

void DrugListPage::copyName(int row) {
    if (row < 0 || row >= _model->rowCount())
        return;
    QApplication::clipboard()->setText(_model->index(row).data().toString());
    SnackBar::showMessage(this, QStringLiteral("Copied"), 500);
}

// Left-button presses, releases and double clicks on the viewport end here and do not reach the
// list view. Other buttons and other events go on to the base class.
bool DrugListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _view->viewport())
        return Page::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        // Between or below the cards indexAt gives an invalid index, whose row is -1. The hold
        // timer then stays off and the release opens nothing.
        _pressed = _view->indexAt(e->position().toPoint()).row();
        _held = false;
        if (_pressed >= 0)
            _hold->start();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        _hold->stop();
        const int row = _view->indexAt(e->position().toPoint()).row();
        // A tap must end on the card it began on and before the hold time is up. Pressing row 3
        // and letting go over row 4 opens neither.
        if (!_held && row >= 0 && row == _pressed)
            openRecord(row);
        _pressed = -1;
        _held = false;
        return true;
    }
    // The second press of a double click arrives as this event and not as a press. Its release
    // then finds _pressed still at -1 from the first release, so a double click opens the record
    // once.
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        break;
    }
    return Page::eventFilter(watched, event);
}

} // namespace tolvanex
