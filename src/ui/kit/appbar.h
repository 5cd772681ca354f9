#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QLabel;

namespace tolvanex {

// The Material app bar of a page: 56 px high, the theme's primary colour behind the title and buttons
// drawn in its on-primary colour. Left to right: an optional leading button, the title (centred over the
// whole bar or next to the leading button), then the action buttons.
class AppBar : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppBar)
public:
    static constexpr int barHeight = 56;

    explicit AppBar(QWidget* parent = nullptr);
    ~AppBar() override;

    QString title() const;
    void setTitle(const QString& title);
    bool centerTitle() const { return _centerTitle; }
    void setCenterTitle(bool center);
    // A widget in the title's place (the bar takes ownership), such as an address field; nullptr brings
    // the text title back. It gets the title's area, vertically centred at its size hint's height.
    void setTitleWidget(QWidget* widget);
    QWidget* titleWidget() const { return _titleWidget; }

    // The bar takes ownership; nullptr removes the leading button.
    void setLeading(QAbstractButton* button);
    QAbstractButton* leading() const { return _leading; }
    void addButton(QAbstractButton* button);
    QList<QAbstractButton*> actionButtons() const;

    // A round icon button styled for the bar (40 px, hover and press highlights in on-primary).
    static QToolButton* makeIconButton(const QIcon& icon, const QString& toolTip, QWidget* parent = nullptr);
    // The back arrow, drawn here so that it never depends on a font being loaded.
    static QIcon backArrowIcon(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void _layoutChildren();
    void _applyColors();

    QLabel* _title = nullptr;
    QPointer<QWidget> _titleWidget;
    QPointer<QAbstractButton> _leading;
    QList<QPointer<QAbstractButton>> _actions;
    bool _centerTitle = false;
};

} // namespace tolvanex
