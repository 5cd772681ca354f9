#pragma once

#include "ui/kit/searchquery.h"
#include "ui/kit/sizes.h"

#include <QIcon>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QStandardItemModel;

namespace tolvanex {

// A one-line text field with a list of suggestions below it. The page gives the rule: either a
// callback that returns the suggestions for a query, or a list of items and a filter. The list is worked
// out 300 ms after the last keystroke; nothing matching shows one disabled row "No items found!", a
// callback that throws shows "Error: " and its message. The query is at most kMaxQueryLength long. Up/Down
// move through the list, Enter chooses the highlighted row or else the first, Esc closes it. Choosing closes
// the list and leaves the field's text as it is. A long list comes from the page's own item model, whose rows
// are painted only where they show.
class TypeAheadField : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TypeAheadField)
public:
    using SuggestionsCallback = std::function<QStringList(const QString& query)>;
    using Filter = std::function<bool(const QString& item, const QString& query)>;
    // Suggestions with a second line under each: subtitles is empty or holds one text per item (an
    // empty text shows the item alone). The page finds both in one pass over its hits.
    struct SuggestionRows {
        QStringList items;
        QStringList subtitles;
    };
    using SuggestionRowsCallback = std::function<SuggestionRows(const QString& query)>;
    // Brings the page's suggestion model up to date for a query and answers whether all its rows are
    // of one height.
    using ModelRefresh = std::function<bool(const QString& query)>;
    // A small icon button on every suggestion row (a copy icon): a tap on it runs the action with that
    // row and its suggestion and does not choose the row. The field's own rows show the icon at their
    // end; a page that paints its rows with its own delegate paints the icon there and tells where it
    // sits.
    struct RowAction {
        QIcon icon; // shown by the field's own rows
        QString toolTip;
        std::function<void(int row, const QString& suggestion)> run;
        // The icon's box within a row's box; unset: the last 36 pixels of the row.
        std::function<QRect(const QRect& rowRect)> area;
    };

    static constexpr int kDefaultDelayMs = 300;
    // The longest query (the one rule of every field that searches, ui/kit/searchquery.h).
    static constexpr int kMaxQueryLength = kMaxSearchQueryLength;

    explicit TypeAheadField(QWidget* parent = nullptr);
    ~TypeAheadField() override;

    // A callback replaces items and filter.
    void setSuggestionsCallback(SuggestionsCallback callback);
    // The same for rows with a second line (such rows are taller).
    void setSuggestionRowsCallback(SuggestionRowsCallback callback);
    // Suggestions as the rows of the page's own model: refresh fills it for each query. A row's display
    // role is its suggestion; the roles of core/common/suggestionroles.h give the lines under it. Cards
    // or the page's delegate paint the rows; a model with no rows shows the one "No items found!" row.
    // Replaces any callback and items.
    void setSuggestionModel(QAbstractItemModel* model, ModelRefresh refresh);
    void setItems(const QStringList& items);
    // Default: the item contains the query, ignoring case.
    void setFilter(Filter filter);
    // When on (the default), an empty query lists every item.
    void setShowAllOnEmpty(bool showAll);
    void setDelay(int milliseconds);
    // Rows painted by the page's own delegate (the field takes ownership); uniformRows: every row has
    // the delegate's one height, which keeps long lists quick.
    void setItemDelegate(QAbstractItemDelegate* delegate, bool uniformRows = true);
    void setRowAction(RowAction action);
    // Shows every suggestion as a card (elevation 5, corner radius 15) holding its text, its subtitle
    // and the row action's icon, in place of plain rows; once on, it stays on.
    void setSuggestionCards(bool cards);
    bool suggestionCards() const { return _cards; }
    static constexpr int kCardRadius = Radius::box;
    // Runs the row action of the shown suggestion row (as a tap on its icon does); false without one.
    bool triggerRowAction(int row);
    // Where a row's icon button sits, in the list viewport's coordinates; empty without a row action.
    QRect rowActionRect(int row) const;

    // What the list shows now (empty when it shows the "No items found!" or error row).
    QStringList suggestions() const;
    QString suggestionAt(int row) const; // "" outside suggestions()
    bool isPopupVisible() const;
    // The list of suggestions, once made; suggestionList() is null while the page's model gives them.
    QListView* suggestionView() const { return _list; }
    QListWidget* suggestionList() const { return qobject_cast<QListWidget*>(_list.data()); }

public Q_SLOTS:
    // Works out the list for the current text now and shows it.
    void refreshSuggestions();
    void hidePopup();

Q_SIGNALS:
    void suggestionSelected(const QString& suggestion);
    // The same choice by its row in suggestions(), for pages whose suggestions may repeat a text.
    void suggestionRowSelected(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SuggestionRows _compute(const QString& query, QString* message) const;
    void _fill(const SuggestionRows& rows, const QString& message);
    void _fillFromModel(const QString& query);
    void _showList();
    bool _uniformRowHeights() const;
    int _rowCount() const;
    void _place();
    void _moveCurrent(int step);
    void _choose(int row);
    void _ensureList();

    SuggestionsCallback _callback;
    SuggestionRowsCallback _rowsCallback;
    QStringList _items;
    QPointer<QAbstractItemModel> _model;
    ModelRefresh _modelRefresh;
    QStandardItemModel* _messageModel = nullptr; // the one row shown in place of an empty model's
    Filter _filter;
    QAbstractItemDelegate* _delegate = nullptr;
    bool _uniformRows = true;
    bool _cards = false;
    RowAction _rowAction;
    bool _showAllOnEmpty = true;
    QStringList _suggestions;
    QTimer _delay;
    QPointer<QListView> _list;
    QPointer<QWidget> _listWindow;
};

} // namespace tolvanex
