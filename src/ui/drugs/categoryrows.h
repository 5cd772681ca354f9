#pragma once

// The painted rows of the category pages: a suggestion card (title, optional second line and a copy
// icon) for the type-ahead list, and a detail row (key, value and a copy button).

#include "ui/kit/theme.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

class QToolButton;

namespace tolvanex {

// Material yellow, shade 700: the titles and keys of the category pages, on the theme's dark card.
inline const QColor kCategoryTitleYellow = Named::yellow700;

class CategorySuggestionDelegate : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategorySuggestionDelegate)
public:
    // subtitle(row) gives the second line of a row; an empty function shows titles alone.
    CategorySuggestionDelegate(QColor titleColor, std::function<QString(int row)> subtitle,
                               QObject* parent = nullptr);
    ~CategorySuggestionDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The copy icon's box within a row's box.
    static QRect copyIconRect(const QRect& row);

private:
    QColor _titleColor;
    std::function<QString(int)> _subtitle;
};

class CategoryDetailRow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryDetailRow)
public:
    CategoryDetailRow(const QString& key, const QString& value, QWidget* parent = nullptr);
    ~CategoryDetailRow() override;

    QString key() const { return _key; }
    QString value() const { return _value; }
    QToolButton* copyButton() const { return _copy; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect _textRect(int width) const;

    QString _key;
    QString _value;
    QToolButton* _copy = nullptr;
};

} // namespace tolvanex
