#pragma once

#include "ui/kit/page.h"

#include <QLabel>
#include <QPointer>
#include <functional>

class QListWidget;
class QVariantAnimation;

namespace tolvanex {

class Services;

// The drawer's list of entries (the workspace modes, the exam, conditions, the interaction checker)
// over a news box whose text comes from the data repository's info.json and is typed out one UTF-16
// code unit per tick. The news text is always shown as plain text.
class InfoListView : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoListView)
public:
    struct Entry {
        QString label;
        std::function<Page*()> build;
    };

    explicit InfoListView(Services& services, QWidget* parent = nullptr);
    ~InfoListView() override;

    QString newsText() const { return _shown; }
    QLabel* newsLabel() const { return _news; }
    // The framed box around the news text; it eases to each new height over kNewsBoxResizeMs.
    QWidget* newsBox() const { return _newsBox; }
    static constexpr int kNewsBoxResizeMs = 500;
    QListWidget* entryList() const { return _list; }
    // Pushes the entry's page on the navigator that holds the main page.
    void openEntry(int row);

    void _fetchInfo();
    void _animateText(const QString& text);

Q_SIGNALS:
    // A news fetch has ended, whatever its outcome.
    void infoFetched();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _tick(quint64 run);

    Services& _services;
    QList<Entry> _entries;
    QListWidget* _list = nullptr;
    QLabel* _news = nullptr;
    QWidget* _newsBox = nullptr;
    QString _shown;
    QString _target;
    int _ticks = 0;
    quint64 _run = 0; // a new typing run makes the ticks of the older one void
};

// The community button: the navigation icon in a ring whose colour cycles yellow, red, blue, green,
// purple, cyan and back, with a pulsing glow. A press opens the chat channel in its application when the
// platform can, otherwise its web page.
class GlowingIconButton : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlowingIconButton)
public:
    explicit GlowingIconButton(Services& services, QWidget* parent = nullptr);
    ~GlowingIconButton() override;
    QSize sizeHint() const override { return {48, 48}; }
    void press();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Services& _services;
    QVariantAnimation* _controller;
    QColor _colorAnimation;
    double _glowAnimation = 1;
    double _borderVisibility = 0.2;
};

// The contact address, underlined; a long press copies it and says so.
class EmailCopyWidget : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmailCopyWidget)
public:
    explicit EmailCopyWidget(const QString& address, QWidget* parent = nullptr);
    ~EmailCopyWidget() override;
    void copyAddress();

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString _address;
    qint64 _pressedAt = -1;
};

// Fills the main page's drawer panel: the community row, the framed entry list with the news box, and
// the contact block. A tap on the contact row opens the mail program, or says over context that
// nothing could.
void buildDrawerPanel(QWidget* panel, Services& services);
void launchContactEmail(QWidget* context, Services& services);

} // namespace tolvanex
