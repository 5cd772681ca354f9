#pragma once

// The result list of the two drug searches: a model over one search result (the groups point into the
// shared data set; nothing is copied), a delegate that paints each group as a card from its first
// record and the chooser's field, and a view that tells a tap from a long press.

#include "core/drugs/drugsearch.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTimer>

namespace tolvanex {

class Theme;

// The colours a result card is painted in: the card in the theme (dark in every theme), and the price
// chip on it, which stands apart from the card and carries white text.
QColor drugCardColour(const Theme& theme);
QColor priceChipColour();

class DrugResultsModel : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugResultsModel)
public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SecondLineRole,
        PriceRole,
        TradeNameRole,  // bool: yellow title, second line and price chip
        SingleLineRole, // bool: the title is cut with an ellipsis
    };

    explicit DrugResultsModel(DrugCountry country, QObject* parent = nullptr);
    ~DrugResultsModel() override;

    // A new result, drawn for the chooser's field.
    void setResult(DrugSearchResult result, const QString& dropdownValue);
    // The chooser changed: the same groups, drawn for another field.
    void setField(const QString& dropdownValue);
    void clear();

    const DrugSearchResult& result() const { return _result; }
    const QString& field() const { return _field; }
    // The group a row shows.
    int groupAt(int row) const { return _rows[size_t(row)]; }
    DrugResultRow rowAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    DrugCountry _country;
    DrugSearchResult _result;
    QString _field;
    std::vector<int> _rows; // visible groups
};

class DrugResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugResultDelegate)
public:
    explicit DrugResultDelegate(QListView* view);
    ~DrugResultDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The "+" that adds a row's drug to the custom set; empty unless the row is drawn for the name field.
    QRectF plusRect(const QRect& row, const QModelIndex& index) const;

private:
    struct Layout {
        QRectF card, title, second, chip, plus;
    };
    Layout _layout(const QRect& row, const DrugResultRow& drug) const;

    QListView* _view;
};

class DrugResultsView : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugResultsView)
public:
    explicit DrugResultsView(QWidget* parent = nullptr);
    ~DrugResultsView() override;

    // New rows drop a press that is still down: it was aimed at a row that is no longer there.
    void reset() override;

Q_SIGNALS:
    void rowTapped(int row);
    // The row's "+" (shown while the chooser is on the name field) was tapped.
    void rowPlusTapped(int row);
    // Press and hold, or the context-menu click of a desktop.
    void rowLongPressed(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTimer _hold;
    QPoint _pressAt;
    int _pressRow = -1;
};

} // namespace tolvanex
