#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tolvanex {

class ReadingPage;
class SideSheet;

// The bookmarks drawer of the reading page, shown in a side sheet at the window's end edge: its search,
// "Clear All Bookmarks" and the matching bookmarks; a tap on a row jumps there and closes the drawer.
// The page keeps it between openings.
class BookmarksDrawer : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookmarksDrawer)
public:
    explicit BookmarksDrawer(ReadingPage* page);
    ~BookmarksDrawer() override;

    bool isOpen() const;
    void open();
    void close();
    void refresh();
    QLineEdit* searchField() const { return _search; }
    // The listed positions, ascending.
    const std::vector<int>& rows() const { return _rows; }

private:
    void _takeBack();

    ReadingPage* _page;
    QPointer<SideSheet> _sheet; // while open or closing
    QLabel* _title = nullptr;
    QLineEdit* _search = nullptr;
    QPushButton* _clearAll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _listLayout = nullptr;
    std::vector<int> _rows;
};

} // namespace tolvanex
