#pragma once

#include "ui/kit/colours.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <deque>

class QLabel;
class QTimer;

namespace tolvanex {

// One message of a snack bar, as it was asked for.
struct SnackBarMessage {
    QString text;
    int durationMs = 0;
    QColor background; // as shown: the default dark grey when none was given
    bool floating = false;
    QIcon trailingIcon; // shown after the text, e.g. a green check; none when null
};

// The snack-bar messenger of a top-level window: messages wait in a queue and show one at a time at
// the bottom of the window, each for its own duration. Created on first use, one per window.
class SnackBar : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SnackBar)
public:
    static constexpr int defaultDurationMs = 4000;
    static inline const QColor defaultBackground = Named::snackBar;

    // Queues a message on the window of `anyWidgetInWindow`.
    static void showMessage(QWidget* anyWidgetInWindow, const QString& text,
                            int durationMs = defaultDurationMs, const QColor& background = {},
                            bool floating = false);
    // The same with every part of the message given; an invalid background gives the default.
    static void showMessage(QWidget* anyWidgetInWindow, const SnackBarMessage& message);
    static constexpr int trailingIconSize = 24;
    // A page's controls at the bottom of the window (a manager's buttons) that a bar must not cover: while
    // `area` shows, a bar that would lie over it sits above it instead, as above a page's floating button.
    static void keepInSight(QWidget* area);

    // What tests read: every message asked for on the window, in the order they show (the last ones may
    // still wait in the queue); the text on screen now, empty when none; and clear(), which drops the
    // queue, the message on screen and the record.
    static QStringList history(const QWidget* anyWidgetInWindow);
    static QList<SnackBarMessage> records(const QWidget* anyWidgetInWindow);
    static QString current(const QWidget* anyWidgetInWindow);
    static void clear(const QWidget* anyWidgetInWindow);

    ~SnackBar() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBar(QWidget* window);
    static SnackBar* _of(const QWidget* anyWidgetInWindow, bool create);
    void _enqueue(const SnackBarMessage& message);
    void _showNext();
    void _finishCurrent();
    void _place();

    QLabel* _label = nullptr;
    QLabel* _icon = nullptr;
    QTimer* _timer = nullptr;
    std::deque<SnackBarMessage> _queue;
    QList<SnackBarMessage> _record;
    SnackBarMessage _current;
    bool _showing = false;
};

} // namespace tolvanex
