#pragma once

// The condition category browser: a frosted dialog with a "Search" field over an expandable list of
// clinical categories and their conditions. Typing keeps the conditions whose names contain the text
// (categories without one are hidden); a tap on a condition hands its name to the page, then closes.

#include "core/guides/categories.h"
#include "ui/kit/frosteddialog.h"

#include <functional>

class QLineEdit;
class QTreeWidget;

namespace tolvanex {

class CategorySearchDialog : public FrostedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategorySearchDialog)
public:
    using PickAction = std::function<void(const QString& condition)>;

    CategorySearchDialog(QWidget* anyWidgetInWindow, CategoryMap categories, PickAction onPick);
    ~CategorySearchDialog() override;

    // Stores the text and shows the categories it keeps.
    void filterCategories(const QString& text);
    // A condition was tapped: the page's action first, then the dialog closes.
    void pick(const QString& condition);

    const CategoryMap& shown() const { return _shown; }
    QLineEdit* searchField() const { return _search; }
    QTreeWidget* tree() const { return _tree; }

private:
    void _fill();

    CategoryMap _categories;
    CategoryMap _shown;
    QString _searchText;
    PickAction _onPick;
    QLineEdit* _search = nullptr;
    QTreeWidget* _tree = nullptr;
};

// Opens the dialog over the page and returns at once.
CategorySearchDialog* showCategorySearchDialog(const CategoryMap& categories, QWidget* page,
                                               CategorySearchDialog::PickAction onPick);

} // namespace tolvanex
