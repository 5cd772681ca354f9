#pragma once

#include "ui/kit/frosteddialog.h"
#include "ui/kit/style.h"

#include <QIcon>
#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;

namespace tolvanex {

// What is built on a dark panel (FrostedDialog::darkPanel): pickers, questions, lists of rows. Each
// panel opens at once, 360 px wide and as high as its content.
namespace DarkPanel {

inline constexpr int kWidth = 360;

// Opens a dark panel named `objectName` holding `content`.
FrostedDialog* open(QWidget* parent, const QString& objectName, QWidget* content);
// A panel's title: plain text, wrapped, in the darkPanelTitle variant.
QLabel* title(const QString& text);
// A material icon of 22 px in white at 80 %, with the 16 px gap to its label (the row's own margin
// makes up the rest).
QIcon rowIcon(const QString& name);

// A panel of rows under a title (with an icon before each label when `icons` names them); the rows
// scroll within 0.6 of the window's height while the title stays, and there are none when `labels` is
// empty. A tap on a row (or Return, Enter or Space on it) closes the panel, then hands on the row's index.
struct Rows {
    FrostedDialog* dialog;
    QListWidget* list;
};
Rows openRows(QWidget* parent, const QString& objectName, const QString& title, const QStringList& labels,
              const QStringList& icons, std::function<void(int)> chosen);

// A question: an optional round badge with the exit icon, the title, the text, and the actions side by
// side in equal widths, the last one in `mainVariant` (with the exit icon when `exitIcon`) and pressed by
// Enter, unless it is `destructive` (it discards what the user has): then Enter presses the first.
// `answer` gets the index of the pressed action, -1 when the panel was dismissed.
struct Question {
    QString title, text;
    QStringList actions;
    const char* mainVariant = Variant::filled;
    bool exitIcon = false;
    const char* badge = nullptr; // Variant::badge or Variant::badgeDanger
    bool destructive = false;
};
FrostedDialog* ask(QWidget* parent, const QString& objectName, const Question& q,
                   std::function<void(int)> answer);

} // namespace DarkPanel

} // namespace tolvanex
