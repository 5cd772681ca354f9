/*
 * Shows a category map as a two-level tree that typing narrows and in which only the child rows
 * can be picked. The full map stays untouched in _categories and each filter starts again from it,
 * so deleting text brings rows back. _shown holds the latest result, and _fill rebuilds the whole
 * tree from it.
 */
#include "ui/guides/categorysearchdialog.h"

#include "ui/kit/colours.h"
#include "ui/kit/icons.h"
#include "ui/kit/rowkeys.h"
#include "ui/kit/searchquery.h"
#include "ui/kit/style.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

const QColor kCategoryGlass = OnDark::glass;
const QColor kCategoryBorder = OnDark::outline;

} // namespace

// Members initialise in declaration order, so _shown copies _categories after that has taken over
// the map. Copying from the parameter instead would read a map already moved from.
CategorySearchDialog::CategorySearchDialog(QWidget* anyWidgetInWindow, CategoryMap categories,
                                           PickAction onPick)
    : FrostedDialog(anyWidgetInWindow)
    , _categories(std::move(categories))
    , _shown(_categories)
    , _onPick(std::move(onPick)) {
    setObjectName("categorySearchDialog");
    setSigma(20);
    setTint(kCategoryGlass);
    setBorder(kCategoryBorder, 1);
    setRadius(Radius::medium);
    setContentSize(kFillsWindow);

    auto* root = new QWidget;
    auto* lay = new QVBoxLayout(root);
    lay->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    lay->setSpacing(Spacing::s);
    _search = new QLineEdit(root);
    capSearchQuery(_search);
    _search->setObjectName("categorySearch");
    _search->setPlaceholderText(QStringLiteral("Search"));
    _search->setAccessibleName(QStringLiteral("Search"));
    _search->setClearButtonEnabled(true);
    _search->addAction(Icons::material(QStringLiteral("search")), QLineEdit::LeadingPosition);
    lay->addWidget(_search);
    connect(_search, &QLineEdit::textChanged, this, &CategorySearchDialog::filterCategories);

    _tree = new QTreeWidget(root);
    _tree->setObjectName("categoryTree");
    _tree->setHeaderHidden(true);
    _tree->setIndentation(Spacing::l);
    _tree->setRootIsDecorated(true);
    // The click handler below already toggles a category, so the tree's own double-click toggle
    // would flip it back.
    _tree->setExpandsOnDoubleClick(false);
    _tree->setWordWrap(true);
    setVariant(_tree, Variant::glassList);
    lay->addWidget(_tree, 1);
    openRowsByKeys(_tree);
    connect(_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent()) {
            pick(item->text(0));
        } else {
            item->setExpanded(!item->isExpanded());
        }
    });
    setContent(root);
    _fill();
}

CategorySearchDialog::~CategorySearchDialog() = default;

void CategorySearchDialog::filterCategories(const QString& text) {
    _searchText = text;
    // The qualifier is needed because the member of the same name hides the free function.
    _shown = tolvanex::filterCategories(_categories, text);
    _fill();
}

// An empty onPick is allowed and the dialog then just closes; calling it unchecked would throw.
void CategorySearchDialog::pick(const QString& condition) {
    if (_onPick)
        _onPick(condition);
    dismiss();
}

// Clearing deletes the old items, so categories opened by hand are collapsed again after each
// change of the text.
void CategorySearchDialog::_fill() {
    _tree->clear();
    for (const auto& [category, names] : std::as_const(_shown)) {
        auto* top = new QTreeWidgetItem(_tree, QStringList{category});
        QFont bold = top->font(0);
        bold.setWeight(QFont::Bold);
        top->setFont(0, bold);
        for (const QString& n : names)
            new QTreeWidgetItem(top, QStringList{n});
    }
}

CategorySearchDialog* showCategorySearchDialog(const CategoryMap& categories, QWidget* page,
                                               CategorySearchDialog::PickAction onPick) {
    // The dialog gets its own copy of the map, so the caller's need not outlive this call.
    auto* dialog = new CategorySearchDialog(page, categories, std::move(onPick));
    dialog->open();
    return dialog;
}

} // namespace tolvanex
