#pragma once

#include "ui/kit/modaloverlay.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tolvanex {

// A Material alert dialog: a title, a text or a content widget, and text buttons in the theme's primary
// colour, right-aligned in the given order. The callback receives the index of the pressed action, or -1
// when the dialog was dismissed (Esc or a tap outside, unless barrierDismissible is off). Enter presses
// the confirming action: the last one unless setDefaultAction names another. A question whose action
// destroys data names it with setDestructiveAction: Enter then keeps the data.
class AlertDialog : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlertDialog)
public:
    using Choice = std::function<void(int index)>;

    explicit AlertDialog(QWidget* anyWidgetInWindow);
    ~AlertDialog() override;

    // Builds and opens an alert dialog at once. The returned dialog lives until it closes.
    static AlertDialog* showAlert(QWidget* parent, const QString& title, const QString& text,
                                  const QStringList& actions, Choice onChoice = {});
    static AlertDialog* showAlert(QWidget* parent, const QString& title, QWidget* content,
                                  const QStringList& actions, Choice onChoice = {});

    void setTitle(const QString& title);
    void setText(const QString& text);
    // The dialog takes ownership; replaces the text.
    void setContent(QWidget* content);
    // Replaces the actions; the last one becomes the default (Enter).
    void setActions(const QStringList& actions);
    // The action Enter presses; -1 for none.
    void setDefaultAction(int index);
    // The action that deletes, clears, resets or discards: shown in the theme's danger colour, and
    // never pressed by Enter, which presses the first other action ("Cancel", "No") instead. Call after
    // setActions.
    void setDestructiveAction(int index);
    int destructiveAction() const { return _destructive; }
    void setChoiceCallback(Choice onChoice);

    QPushButton* button(int index) const;
    QList<QPushButton*> buttons() const { return _buttons; }
    // "Clear All" -> "buttonClearAll": the objectName given to an action's button.
    static QString buttonObjectName(const QString& text);

protected:
    void layoutPanel() override;

private:
    QVBoxLayout* _layout = nullptr;
    QLabel* _title = nullptr;
    QLabel* _text = nullptr;
    QScrollArea* _textScroll = nullptr;
    QWidget* _content = nullptr;
    QWidget* _actionRow = nullptr;
    QList<QPushButton*> _buttons;
    int _destructive = -1;
};

} // namespace tolvanex
