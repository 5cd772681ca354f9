#include "ui/kit/typeaheadfield.h"

#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <exception>

namespace tolvanex {

namespace {

constexpr int kMaxListHeight = 320;
constexpr int kTypeaheadfieldGap = 4;

bool containsIgnoringCase(const QString& item, const QString& query) {
    return item.contains(query, Qt::CaseInsensitive);
}

constexpr int kRowActionWidth = 36;

// Draws a row's icon at its end, where the row action's button sits.
class TrailingIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Right;
        option->decorationAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// A suggestion as a card: the text (a subtitle on the lines after the first, smaller and quieter) and
// the row action's icon at its end. The "No items found!" row stays a plain, centred line.
class SuggestionCardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QStringList lines = index.data().toString().split(QLatin1Char('\n'));
        const int title = QFontMetrics(textFont(option.font, TextSize::body)).height();
        const int subtitle = QFontMetrics(textFont(option.font, TextSize::caption)).height();
        const QMarginsF shadow = Elevation::extent(TypeAheadField::kCardElevation);
        return QSize(option.rect.width(), int(title + subtitle * (lines.size() - 1) + 2 * Spacing::m +
                                              shadow.top() + shadow.bottom()));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Theme& theme = Theme::current();
        const QString text = index.data().toString();
        if (!(index.flags() & Qt::ItemIsEnabled)) {
            painter->save();
            painter->setPen(theme.secondaryText);
            painter->setFont(textFont(option.font, TextSize::body));
            painter->drawText(option.rect, Qt::AlignCenter, text);
            painter->restore();
            return;
        }
        const QMarginsF shadow = Elevation::extent(TypeAheadField::kCardElevation);
        const QRectF card = QRectF(option.rect).marginsRemoved(shadow);
        const qreal radius = TypeAheadField::kCardRadius;
        Elevation::paint(*painter, card, radius, TypeAheadField::kCardElevation);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        QColor fill = theme.card;
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
            fill = fill.lightness() > 128 ? fill.darker(106) : fill.lighter(125);
        painter->setBrush(fill);
        painter->drawRoundedRect(card, radius, radius);

        QRectF box = card.adjusted(Spacing::l, Spacing::m, -Spacing::l, -Spacing::m);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            // Where the row action's button sits: the last kRowActionWidth pixels of the row.
            const QRectF iconBox(option.rect.right() - kRowActionWidth + (kRowActionWidth - 20) / 2.0,
                                 card.center().y() - 10, 20, 20);
            icon.paint(painter, iconBox.toRect());
            box.setRight(option.rect.right() - kRowActionWidth - Spacing::xs);
        }
        const QStringList lines = text.split(QLatin1Char('\n'));
        const QFont titleFont = textFont(option.font, TextSize::body);
        const QFont subtitleFont = textFont(option.font, TextSize::caption);
        painter->setFont(titleFont);
        painter->setPen(theme.text);
        const QFontMetrics titleMetrics(titleFont);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          titleMetrics.elidedText(lines.first(), Qt::ElideRight, int(box.width())));
        painter->setFont(subtitleFont);
        painter->setPen(theme.secondaryText);
        const QFontMetrics subtitleMetrics(subtitleFont);
        qreal y = box.top() + titleMetrics.height();
        for (qsizetype i = 1; i < lines.size(); ++i, y += subtitleMetrics.height())
            painter->drawText(QRectF(box.left(), y, box.width(), subtitleMetrics.height()),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                              subtitleMetrics.elidedText(lines[i], Qt::ElideRight, int(box.width())));
        painter->restore();
    }
};

} // namespace

TypeAheadField::TypeAheadField(QWidget* parent)
    : QLineEdit(parent)
    , _filter(containsIgnoringCase) {
    setObjectName(QStringLiteral("typeAheadField"));
    _delay.setSingleShot(true);
    _delay.setInterval(kDefaultDelayMs);
    connect(&_delay, &QTimer::timeout, this, &TypeAheadField::refreshSuggestions);
    connect(this, &QLineEdit::textEdited, this, [this] { _delay.start(); });
}

TypeAheadField::~TypeAheadField() {
    // The list lives in the window, not in this field. It is forgotten before it goes, so nothing
    // its destruction sends reaches a half-destroyed list through this field.
    QListWidget* list = _list;
    _list = nullptr;
    delete list;
}

void TypeAheadField::setSuggestionsCallback(SuggestionsCallback callback) {
    _callback = std::move(callback);
    _rowsCallback = nullptr;
    if (_list)
        _list->setUniformItemSizes(_uniformRowHeights());
}

void TypeAheadField::setSuggestionRowsCallback(SuggestionRowsCallback callback) {
    _rowsCallback = std::move(callback);
    _callback = nullptr;
    if (_list)
        _list->setUniformItemSizes(_uniformRowHeights());
}

void TypeAheadField::setItems(const QStringList& items) {
    _items = items;
    _callback = nullptr;
    _rowsCallback = nullptr;
    if (_list)
        _list->setUniformItemSizes(_uniformRowHeights());
}

bool TypeAheadField::_uniformRowHeights() const {
    // Rows with a second line are taller than those without.
    return _delegate ? _uniformRows : !_rowsCallback;
}

void TypeAheadField::setFilter(Filter filter) {
    _filter = filter ? std::move(filter) : Filter(containsIgnoringCase);
}

void TypeAheadField::setShowAllOnEmpty(bool showAll) {
    _showAllOnEmpty = showAll;
}

void TypeAheadField::setDelay(int milliseconds) {
    _delay.setInterval(qMax(0, milliseconds));
}

bool TypeAheadField::isPopupVisible() const {
    return _list && _list->isVisible();
}

TypeAheadField::SuggestionRows TypeAheadField::_compute(const QString& query, QString* message) const {
    if (query.isEmpty() && !_showAllOnEmpty)
        return {};
    if (_callback || _rowsCallback) {
        try {
            return _rowsCallback ? _rowsCallback(query) : SuggestionRows{_callback(query), {}};
        } catch (const std::exception& e) {
            *message = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
            return {};
        }
    }
    if (query.isEmpty())
        return {_items, {}};
    QStringList matches;
    for (const QString& item : _items) {
        if (_filter(item, query))
            matches.append(item);
    }
    return {matches, {}};
}

void TypeAheadField::refreshSuggestions() {
    _delay.stop();
    if (text().isEmpty() && !_showAllOnEmpty) {
        _suggestions.clear();
        hidePopup();
        return;
    }
    QString message;
    _fill(_compute(text(), &message), message);
}

void TypeAheadField::_ensureList() {
    QWidget* host = window();
    if (_list && _listWindow == host)
        return;
    delete _list;
    // A child of the window rather than a popup window: the field keeps the keyboard focus and the
    // list never grabs the pointer.
    _listWindow = host;
    _list = new QListWidget(host);
    _list->setObjectName(QStringLiteral("typeAheadSuggestions"));
    _list->setFocusPolicy(Qt::NoFocus);
    _list->setUniformItemSizes(_uniformRowHeights());
    if (_delegate)
        _list->setItemDelegate(_delegate);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    setVariant(_list, Variant::suggestions);
    Elevation::apply(_list, 4, 8);
    // A page's own delegate paints its rows; the default one leaves room for a row action's icon.
    if (!_delegate)
        _list->setItemDelegate(new TrailingIconDelegate(_list));
    _list->hide();
    connect(_list, &QListWidget::itemClicked, this, &TypeAheadField::_choose);
    _list->viewport()->installEventFilter(this);
    host->installEventFilter(this);
}

void TypeAheadField::setItemDelegate(QAbstractItemDelegate* delegate, bool uniformRows) {
    if (delegate)
        delegate->setParent(this);
    _delegate = delegate;
    _uniformRows = uniformRows;
    if (_list) {
        _list->setItemDelegate(delegate);
        _list->setUniformItemSizes(_uniformRowHeights());
    }
}

void TypeAheadField::setSuggestionCards(bool cards) {
    if (cards == _cards)
        return;
    _cards = cards;
    if (cards)
        setItemDelegate(new SuggestionCardDelegate, false);
}

void TypeAheadField::setRowAction(RowAction action) {
    _rowAction = std::move(action);
}

QRect TypeAheadField::rowActionRect(int row) const {
    if (!_list || !_rowAction.run || row < 0 || row >= _suggestions.size())
        return {};
    const QRect r = _list->visualItemRect(_list->item(row));
    if (_rowAction.area)
        return _rowAction.area(r);
    return QRect(r.right() - kRowActionWidth, r.top(), kRowActionWidth, r.height());
}

bool TypeAheadField::triggerRowAction(int row) {
    if (!_rowAction.run || row < 0 || row >= _suggestions.size())
        return false;
    _rowAction.run(row, _suggestions.at(row));
    return true;
}

void TypeAheadField::_fill(const SuggestionRows& rows, const QString& message) {
    _ensureList();
    const QStringList& suggestions = rows.items;
    _suggestions = suggestions;
    _list->clear();
    if (suggestions.isEmpty()) {
        auto* row = new QListWidgetItem(message.isEmpty() ? QStringLiteral("No items found!") : message);
        row->setFlags(Qt::NoItemFlags);
        row->setTextAlignment(Qt::AlignCenter);
        _list->addItem(row);
    } else {
        if (rows.subtitles.size() == suggestions.size()) {
            // Each row's text is made whole before the rows go in: one insertion, no change per row.
            QStringList texts;
            texts.reserve(suggestions.size());
            for (qsizetype i = 0; i < suggestions.size(); ++i) {
                const QString& subtitle = rows.subtitles[i];
                texts.append(subtitle.isEmpty() ? suggestions[i]
                                                : suggestions[i] + QLatin1Char('\n') + subtitle);
            }
            _list->addItems(texts);
        } else {
            _list->addItems(suggestions);
        }
        if (_rowAction.run && (!_delegate || _cards)) { // the field's own rows and cards show the icon
            for (int i = 0; i < _list->count(); ++i) {
                _list->item(i)->setIcon(_rowAction.icon);
                _list->item(i)->setToolTip(_rowAction.toolTip);
            }
        }
    }
    if (!hasFocus()) {
        _list->hide();
        return;
    }
    _place();
    _list->show();
    _list->raise();
}

void TypeAheadField::_place() {
    QWidget* host = _list->parentWidget();
    const int rowHeight = qMax(_list->sizeHintForRow(0), fontMetrics().height() + 16);
    const int wanted = qMin(kMaxListHeight, rowHeight * _list->count() + 2 * _list->frameWidth() + 8);
    const QPoint below = mapTo(host, QPoint(0, height() + kTypeaheadfieldGap));
    const int roomBelow = host->height() - below.y() - kTypeaheadfieldGap;
    const int roomAbove = mapTo(host, QPoint(0, 0)).y() - 2 * kTypeaheadfieldGap;
    QRect area(below, QSize(width(), qMin(wanted, roomBelow)));
    // Not enough room below a field near the bottom of the window: open upwards.
    if (roomBelow < qMin(wanted, 3 * rowHeight) && roomAbove > roomBelow) {
        const int h = qMin(wanted, roomAbove);
        area = QRect(mapTo(host, QPoint(0, -kTypeaheadfieldGap - h)), QSize(width(), h));
    }
    _list->setGeometry(area);
}

void TypeAheadField::hidePopup() {
    if (_list)
        _list->hide();
}

void TypeAheadField::_moveCurrent(int step) {
    if (!isPopupVisible() || _suggestions.isEmpty())
        return;
    const int count = _list->count();
    int row = _list->currentRow();
    row = row < 0 ? (step > 0 ? 0 : count - 1) : qBound(0, row + step, count - 1);
    _list->setCurrentRow(row);
    _list->scrollToItem(_list->item(row));
}

void TypeAheadField::_choose(QListWidgetItem* item) {
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // A row with a second line shows more than its suggestion.
    const int row = _list->row(item);
    const QString chosen = _suggestions.value(row, item->text());
    hidePopup();
    Q_EMIT suggestionSelected(chosen);
    Q_EMIT suggestionRowSelected(row);
}

void TypeAheadField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter chooses the highlighted suggestion, else the first; a list still waiting for its delay
        // (or closed) is worked out now, so that Enter right after typing chooses from this text.
        if (isPopupVisible() && _list->currentItem() && _list->currentItem()->isSelected()) {
            _choose(_list->currentItem());
            return;
        }
        if (!isPopupVisible() || _delay.isActive())
            refreshSuggestions();
        if (isPopupVisible() && _list->count() > 0 && (_list->item(0)->flags() & Qt::ItemIsEnabled)) {
            _choose(_list->item(0));
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (isPopupVisible()) {
        switch (event->key()) {
        case Qt::Key_Down:
            _moveCurrent(1);
            return;
        case Qt::Key_Up:
            _moveCurrent(-1);
            return;
        case Qt::Key_PageDown:
            _moveCurrent(5);
            return;
        case Qt::Key_PageUp:
            _moveCurrent(-5);
            return;
        case Qt::Key_Escape:
            hidePopup();
            return;
        default:
            break;
        }
    } else if (event->key() == Qt::Key_Down) {
        refreshSuggestions();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TypeAheadField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (text().isEmpty() ? _showAllOnEmpty : true)
        refreshSuggestions();
}

void TypeAheadField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup menu (the context menu) takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason) {
        _delay.stop();
        hidePopup();
    }
}

bool TypeAheadField::eventFilter(QObject* watched, QEvent* event) {
    // The event's type is tested before the list is touched: the list's own destruction sends events
    // here while it is no longer a whole list.
    const bool mouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonDblClick;
    if (watched == _listWindow && event->type() == QEvent::Resize && isPopupVisible())
        _place();
    // A tap on a row's icon runs its action instead of choosing the row.
    if (mouse && _rowAction.run && _list && watched == _list->viewport()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int row = _list->row(_list->itemAt(at));
        if (rowActionRect(row).contains(at)) {
            if (event->type() == QEvent::MouseButtonRelease)
                triggerRowAction(row);
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

} // namespace tolvanex
