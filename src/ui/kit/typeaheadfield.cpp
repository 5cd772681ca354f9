#include "ui/kit/typeaheadfield.h"

#include "core/common/suggestionroles.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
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

QString typeAheadMessageText(const QString& message) {
    return message.isEmpty() ? QStringLiteral("No items found!") : message;
}

// The one row a list shows in place of suggestions: disabled, its text centred.
template <typename Row> void makeTypeAheadMessageRow(Row* row, const QString& message) {
    row->setText(typeAheadMessageText(message));
    row->setFlags(Qt::NoItemFlags);
    row->setTextAlignment(Qt::AlignCenter);
}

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

// A row's lines: the suggestion, then the lines under it (a model's subtitle role, or else the row's
// own text after its first line).
QStringList suggestionCardLines(const QModelIndex& index) {
    const QString text = index.data().toString();
    const QVariant subtitle = index.data(SuggestionSubtitleRole);
    if (!subtitle.isValid() || subtitle.toString().isEmpty())
        return text.split(QLatin1Char('\n'));
    return (text + QLatin1Char('\n') + subtitle.toString()).split(QLatin1Char('\n'));
}

// A suggestion as a card: the text (a subtitle on the lines after the first, smaller and quieter) and
// the row action's icon at its end. The "No items found!" row stays a plain, centred line. A row's
// height follows from its number of lines alone; the line heights are measured once per font, so a
// view may ask for every row's height without measuring any text.
class SuggestionCardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant counted = index.data(SuggestionLinesRole);
        const qsizetype lines =
            counted.isValid() ? counted.toInt() : index.data().toString().count(QLatin1Char('\n')) + 1;
        if (!_measured || option.font != _font) {
            _font = option.font;
            _title = QFontMetrics(textFont(option.font, TextSize::body)).height();
            _subtitle = QFontMetrics(textFont(option.font, TextSize::caption)).height();
            const QMarginsF shadow = Elevation::extent(Elevation::suggestion);
            _frame = 2 * Spacing::m + shadow.top() + shadow.bottom();
            _measured = true;
        }
        return QSize(option.rect.width(), int(_title + _subtitle * (lines - 1) + _frame));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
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
        const QMarginsF shadow = Elevation::extent(Elevation::suggestion);
        const QRectF card = QRectF(option.rect).marginsRemoved(shadow);
        const qreal radius = TypeAheadField::kCardRadius;
        Elevation::paint(*painter, card, radius, Elevation::suggestion);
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
        const QStringList lines = suggestionCardLines(index);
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

private:
    mutable bool _measured = false;
    mutable QFont _font;
    mutable int _title = 0;
    mutable int _subtitle = 0;
    mutable qreal _frame = 0;
};

} // namespace

TypeAheadField::TypeAheadField(QWidget* parent)
    : QLineEdit(parent)
    , _filter(containsIgnoringCase) {
    setObjectName(QStringLiteral("typeAheadField"));
    capSearchQuery(this);
    _delay.setSingleShot(true);
    _delay.setInterval(kDefaultDelayMs);
    connect(&_delay, &QTimer::timeout, this, &TypeAheadField::refreshSuggestions);
    connect(this, &QLineEdit::textEdited, this, [this] { _delay.start(); });
}

TypeAheadField::~TypeAheadField() {
    // The list lives in the window, not in this field. It is forgotten before it goes, so nothing
    // its destruction sends reaches a half-destroyed list through this field.
    QListView* list = _list;
    _list = nullptr;
    delete list;
}

void TypeAheadField::setSuggestionsCallback(SuggestionsCallback callback) {
    _callback = std::move(callback);
    _rowsCallback = nullptr;
    _modelRefresh = nullptr;
    if (_list)
        _list->setUniformItemSizes(_uniformRowHeights());
}

void TypeAheadField::setSuggestionRowsCallback(SuggestionRowsCallback callback) {
    _rowsCallback = std::move(callback);
    _callback = nullptr;
    _modelRefresh = nullptr;
    if (_list)
        _list->setUniformItemSizes(_uniformRowHeights());
}

void TypeAheadField::setItems(const QStringList& items) {
    _items = items;
    _callback = nullptr;
    _rowsCallback = nullptr;
    _modelRefresh = nullptr;
    if (_list)
        _list->setUniformItemSizes(_uniformRowHeights());
}

void TypeAheadField::setSuggestionModel(QAbstractItemModel* model, ModelRefresh refresh) {
    _model = model;
    _modelRefresh = model ? std::move(refresh) : nullptr;
    _callback = nullptr;
    _rowsCallback = nullptr;
    _items.clear();
    _suggestions.clear();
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

QStringList TypeAheadField::suggestions() const {
    if (!_modelRefresh)
        return _suggestions;
    QStringList out;
    for (int row = 0; row < _rowCount(); ++row)
        out.append(_model->index(row, 0).data().toString());
    return out;
}

int TypeAheadField::_rowCount() const {
    if (!_modelRefresh)
        return int(_suggestions.size());
    // The model's rows count only while the list shows them, not the message row in their place.
    return _list && _model && _list->model() == _model ? _model->rowCount() : 0;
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
    if (_modelRefresh) {
        _fillFromModel(text());
        return;
    }
    QString message;
    _fill(_compute(text(), &message), message);
}

void TypeAheadField::_ensureList() {
    QWidget* host = window();
    // The field's own rows live in a list widget, a model's in a view of it.
    if (_list && _listWindow == host && !suggestionList() == bool(_modelRefresh))
        return;
    delete _list;
    // A child of the window rather than a popup window: the field keeps the keyboard focus and the
    // list never grabs the pointer.
    _listWindow = host;
    QListWidget* widgetList = _modelRefresh ? nullptr : new QListWidget(host);
    _list = widgetList ? widgetList : new QListView(host);
    _list->setObjectName(QStringLiteral("typeAheadSuggestions"));
    _list->setFocusPolicy(Qt::NoFocus);
    _list->setUniformItemSizes(_uniformRowHeights());
    if (_delegate)
        _list->setItemDelegate(_delegate);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    setVariant(_list, Variant::suggestions);
    Elevation::apply(_list, Elevation::card, Radius::card);
    // A page's own delegate paints its rows; the default one leaves room for a row action's icon.
    if (!_delegate)
        _list->setItemDelegate(new TrailingIconDelegate(_list));
    _list->hide();
    // A tap is a press and a release on one row (a list rebuilt meanwhile drops the press).
    if (widgetList)
        connect(widgetList, &QListWidget::itemClicked, this,
                [this, widgetList](QListWidgetItem* item) { _choose(widgetList->row(item)); });
    else
        connect(_list, &QAbstractItemView::clicked, this,
                [this](const QModelIndex& index) { _choose(index.row()); });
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
    if (!_list || !_rowAction.run || row < 0 || row >= _rowCount())
        return {};
    const QRect r = _list->visualRect(_list->model()->index(row, 0));
    if (_rowAction.area)
        return _rowAction.area(r);
    return QRect(r.right() - kRowActionWidth, r.top(), kRowActionWidth, r.height());
}

bool TypeAheadField::triggerRowAction(int row) {
    if (!_rowAction.run || row < 0 || row >= _rowCount())
        return false;
    _rowAction.run(row, suggestionAt(row));
    return true;
}

void TypeAheadField::_fillFromModel(const QString& query) {
    QString message;
    bool uniform = true;
    try {
        uniform = _modelRefresh(query);
    } catch (const std::exception& e) {
        message = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
    }
    _ensureList();
    QAbstractItemModel* shown = _model;
    if (!message.isEmpty() || !_model || _model->rowCount() == 0) {
        if (!_messageModel) {
            _messageModel = new QStandardItemModel(0, 1, this);
            _messageModel->appendRow(new QStandardItem);
        }
        makeTypeAheadMessageRow(_messageModel->item(0), message);
        shown = _messageModel;
        uniform = true;
    }
    _list->setUniformItemSizes(uniform);
    if (_list->model() != shown) {
        // The view makes a selection model for each model it is given; the last one goes.
        QItemSelectionModel* previous = _list->selectionModel();
        _list->setModel(shown);
        if (previous && previous->parent() == _list)
            delete previous;
    }
    _showList();
}

void TypeAheadField::_fill(const SuggestionRows& rows, const QString& message) {
    _ensureList();
    QListWidget* list = suggestionList();
    const QStringList& suggestions = rows.items;
    _suggestions = suggestions;
    list->clear();
    if (suggestions.isEmpty()) {
        auto* row = new QListWidgetItem;
        makeTypeAheadMessageRow(row, message);
        list->addItem(row);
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
            list->addItems(texts);
        } else {
            list->addItems(suggestions);
        }
        if (_rowAction.run && (!_delegate || _cards)) { // the field's own rows and cards show the icon
            for (int i = 0; i < list->count(); ++i) {
                list->item(i)->setIcon(_rowAction.icon);
                list->item(i)->setToolTip(_rowAction.toolTip);
            }
        }
    }
    _showList();
}

void TypeAheadField::_showList() {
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
    const int wanted =
        qMin(kMaxListHeight, rowHeight * _list->model()->rowCount() + 2 * _list->frameWidth() + 8);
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
    if (!isPopupVisible() || _rowCount() == 0)
        return;
    const int count = _list->model()->rowCount();
    int row = _list->currentIndex().row();
    row = row < 0 ? (step > 0 ? 0 : count - 1) : qBound(0, row + step, count - 1);
    const QModelIndex index = _list->model()->index(row, 0);
    _list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    _list->scrollTo(index);
}

QString TypeAheadField::suggestionAt(int row) const {
    if (_modelRefresh)
        return row >= 0 && row < _rowCount() ? _model->index(row, 0).data().toString() : QString();
    return _suggestions.value(row);
}

void TypeAheadField::_choose(int row) {
    if (!_list || row < 0 || row >= _list->model()->rowCount() ||
        !(_list->model()->flags(_list->model()->index(row, 0)) & Qt::ItemIsEnabled))
        return;
    // A row with a second line shows more than its suggestion.
    const QString chosen =
        row < _rowCount() ? suggestionAt(row) : _list->model()->index(row, 0).data().toString();
    hidePopup();
    Q_EMIT suggestionSelected(chosen);
    Q_EMIT suggestionRowSelected(row);
}

void TypeAheadField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter chooses the highlighted suggestion, else the first; a list still waiting for its delay
        // (or closed) is worked out now, so that Enter right after typing chooses from this text.
        if (isPopupVisible() && _list->currentIndex().isValid() &&
            _list->selectionModel()->isSelected(_list->currentIndex())) {
            _choose(_list->currentIndex().row());
            return;
        }
        if (!isPopupVisible() || _delay.isActive())
            refreshSuggestions();
        if (isPopupVisible() && _rowCount() > 0) {
            _choose(0);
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
        const int row = _list->indexAt(at).row();
        if (rowActionRect(row).contains(at)) {
            if (event->type() == QEvent::MouseButtonRelease)
                triggerRowAction(row);
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

} // namespace tolvanex
