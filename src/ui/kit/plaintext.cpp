/*
 * An event filter on the application object sees widgets' Polish events and moves labels still on
 * the automatic format to plain text. drawsMarkup() judges a label by its format at the moment of
 * the call.
 */
#include "ui/kit/plaintext.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>

namespace tolvanex {

namespace {

class PlainTextLabels : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Polish comes once, before a widget is first shown (and for every child of a shown widget).
        if (event->type() == QEvent::Polish) {
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        }
        // The event goes on to the label, which still needs it for its own styling.
        return false;
    }
};

} // namespace

void installPlainTextLabels() {
    // The pointer clears when the application deletes the filter it owns, so a later application
    // object gets a new one.
    static QPointer<PlainTextLabels> filter;
    if (!filter && qApp) {
        filter = new PlainTextLabels(qApp);
        qApp->installEventFilter(filter);
    }
}

bool drawsMarkup(const QLabel* label) {
    switch (label->textFormat()) {
    case Qt::RichText:
    case Qt::MarkdownText:
        return true;
    case Qt::AutoText:
        return Qt::mightBeRichText(label->text());
    case Qt::PlainText:
        break;
    }
    return false;
}

} // namespace tolvanex
