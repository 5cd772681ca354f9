#pragma once

#include "ui/kit/page.h"

#include <QLabel>
#include <functional>

class QListWidget;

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

} // namespace tolvanex
