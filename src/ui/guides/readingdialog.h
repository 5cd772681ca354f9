#pragma once

// The reading dialogs of the disease screen: a frosted panel with a header bar (icon, title and, for
// the information and instructions texts, a full-screen switch) over the text in a scrolling box with
// a thin yellow border. The not-found dialog is the same frame without the switch, its text box at most
// 70 % of the window's height. A tap outside or Esc closes it.

#include "ui/kit/frosteddialog.h"

class QLabel;
class QToolButton;

namespace tolvanex {

class ReadingDialog : public FrostedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadingDialog)
public:
    enum class Kind { Reading, NotFound };

    // icon: a Material icon name ("info", "menu_book").
    ReadingDialog(QWidget* anyWidgetInWindow, Kind kind, const QString& title, const QString& icon,
                  const QString& text);
    ~ReadingDialog() override;

    // Builds and opens the dialog; it lives until it closes.
    static ReadingDialog* show(QWidget* anyWidgetInWindow, Kind kind, const QString& title,
                               const QString& icon, const QString& text);

    Kind kind() const { return _kind; }
    bool isFullScreen() const { return _isFullScreen; } // false whenever a dialog opens
    void toggleFullScreen();
    QString text() const;

protected:
    void layoutPanel() override;

private:
    QWidget* _buildContent(const QString& title, const QString& icon, const QString& text);
    void _applyGeometry();

    Kind _kind;
    bool _isFullScreen = false;
    bool _laying = false;
    QLabel* _text = nullptr;
    QToolButton* _fullScreen = nullptr;
};

} // namespace tolvanex
