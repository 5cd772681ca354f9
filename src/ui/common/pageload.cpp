#include "ui/common/pageload.h"

#include "ui/kit/circularprogressindicator.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// A body made in the page holding one centred child made in it, so that each is styled once.
template <typename Child, typename... Args> Child* setCentredBody(Page* page, Args&&... args) {
    auto* box = new QWidget(page);
    auto* lay = new QVBoxLayout(box);
    auto* child = new Child(std::forward<Args>(args)..., box);
    lay->addWidget(child, 0, Qt::AlignCenter);
    page->setBody(box);
    return child;
}

} // namespace

void showLoadingBody(Page* page) {
    setCentredBody<CircularProgressIndicator>(page);
}

void showLoadErrorBody(Page* page, const QString& text) {
    auto* label = setCentredBody<QLabel>(page, text);
    label->setObjectName("loadError");
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
}

} // namespace tolvanex
