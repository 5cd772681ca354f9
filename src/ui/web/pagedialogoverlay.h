#pragma once

#include "ui/web/browserprofile.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace tolvanex {

// A page's script dialog, shown over that tab's page only: the address bar, the toolbar, the tab bar and
// every other tab stay in use while it shows, and leaving or closing the tab takes it away. A question
// the page waits on is answered here: "OK" (Enter) or "Cancel" (Esc), with a prompt's text field holding
// the page's default text; the question before leaving offers "Leave" and "Stay"; an alert has "OK"
// alone. A dialog the browser answered at once says how, and "OK" closes it. From the page's second
// dialog on it offers "Don't show more dialogs from this page", which answers "Cancel" and asks for no
// more.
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
    // The question that waits, shown again as answered by the browser for the given reason.
    void showAnswered(PageDialog::AnsweredBy why);
    bool isOpen() const { return _open; }
    void dismiss();

    QString title() const;
    QString message() const;
    QString note() const;
    QPushButton* suppressButton() const { return _suppress; }
    QPushButton* okButton() const { return _ok; }
    QPushButton* cancelButton() const { return _cancel; }
    QLineEdit* promptField() const { return _field; }
    // Whether the shown dialog waits for this answer.
    bool asks() const { return _asks; }
    PageDialog::Kind kind() const { return _kind; }

    // The user's answer (also by the keys); the dialog closes.
    void accept();
    void reject();

Q_SIGNALS:
    // The user's answer to a question that waits, with a prompt's text.
    void answered(bool accepted, const QString& text);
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
    QLineEdit* _field = nullptr;
    QPushButton* _suppress = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _ok = nullptr;
    PageDialog _shown;
    QPointer<QWidget> _focusBefore; // where the keys were before a question took them
    bool _open = false;
    bool _asks = false;
    PageDialog::Kind _kind = PageDialog::Kind::Alert;
};

} // namespace tolvanex
