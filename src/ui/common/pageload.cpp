#include "ui/common/pageload.h"

#include "ui/kit/circularprogressindicator.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

void setCentredBody(Page* page, QWidget* child) {
    auto* box = new QWidget;
    auto* lay = new QVBoxLayout(box);
    lay->addWidget(child, 0, Qt::AlignCenter);
    page->setBody(box);
}

} // namespace

void showLoadingBody(Page* page) {
    setCentredBody(page, new CircularProgressIndicator);
}

void showLoadErrorBody(Page* page, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName("loadError");
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setCentredBody(page, label);
}

} // namespace tolvanex
