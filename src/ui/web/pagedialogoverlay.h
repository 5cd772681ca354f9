#pragma once

#include "ui/web/browserprofile.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace tolvanex {

// A page's script dialog, shown over that tab's page only: the address bar, the toolbar, the tab bar and
// every other tab stay in use while it shows, and leaving or closing the tab takes it away. The dialog
// was answered before it shows (BrowserWebPage); "OK" or Esc closes it. From the page's second dialog on
// it offers "Don't show more dialogs from this page", which closes it and asks for no more. A later
// dialog of the same page replaces the text.
class PageDialogOverlay : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageDialogOverlay)
public:
    static inline const QString kSuppressText = QStringLiteral("Don't show more dialogs from this page");
    // The longest message shown; a longer one is cut there.
    static constexpr int kMaxMessageLength = 2000;

    // Covers `area` and follows its size.
    explicit PageDialogOverlay(QWidget* area);
    ~PageDialogOverlay() override;

    void showDialog(const PageDialog& dialog);
    bool isOpen() const { return _open; }
    void dismiss();

    QString title() const;
    QString message() const;
    QString note() const;
    QPushButton* suppressButton() const { return _suppress; }
    QPushButton* okButton() const { return _ok; }

Q_SIGNALS:
    void suppressRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _card = nullptr;
    QLabel* _title = nullptr;
    QScrollArea* _messageScroll = nullptr;
    QLabel* _message = nullptr;
    QLabel* _note = nullptr;
    QPushButton* _suppress = nullptr;
    QPushButton* _ok = nullptr;
    bool _open = false;
};

} // namespace tolvanex
