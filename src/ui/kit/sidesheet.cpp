/*
 * Places a panel at the right edge of a modal overlay, with its position, scrim and shadow all
 * taken from one SheetSlide value. aboutToOpen() and startClose() set the slide going, and its
 * steps call layoutPanel(). The end of closing calls finishClose().
 */
#include "ui/kit/sidesheet.h"

#include "ui/kit/colours.h"
#include "ui/kit/sheetslide.h"
#include "ui/kit/style.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tolvanex {

SideSheet::SideSheet(QWidget* anyWidgetInWindow)
    : ModalOverlay(anyWidgetInWindow) {
    _slide = new SheetSlide(
        this, {kDurationMs, false, QEasingCurve::OutCubic, QEasingCurve::OutCubic}, [this] { layoutPanel(); },
        [this] { finishClose(); });
    setObjectName(QStringLiteral("sideSheet"));
    setPanelRadius(0);
    setPanelShadow(false); // painted here, fading with the slide
    auto* lay = new QVBoxLayout(panel());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
}

SideSheet::~SideSheet() = default;

void SideSheet::setContent(QWidget* content) {
    // Deletion waits for the event loop, so content can be replaced from one of its own signal
    // handlers.
    if (_content)
        _content->deleteLater();
    _content = content;
    if (content)
        panel()->layout()->addWidget(content);
}

void SideSheet::layoutPanel() {
    const qreal shown = _slide->shown();
    const int w = qMin(width(), _widthRule ? _widthRule(width()) : 300);
    // In a window 1000 wide, a 300 wide sheet that is half in starts at 1000 - 150 = 850 and keeps
    // its full width, the rest lying beyond the edge.
    panel()->setGeometry(width() - qRound(w * shown), 0, w, height());
    QColor scrim = Named::scrim;
    scrim.setAlpha(qRound(Named::scrim.alpha() * qBound(0.0, shown, 1.0)));
    setScrimColor(scrim);
}

void SideSheet::aboutToOpen() {
    _slide->open();
}

void SideSheet::startClose() {
    _slide->close();
}

void SideSheet::paintEvent(QPaintEvent* event) {
    ModalOverlay::paintEvent(event); // the scrim
    QPainter p(this);
    // The shadow falls outside the panel, so the overlay paints it, over the scrim and beneath the
    // panel.
    Elevation::paint(p, QRectF(panel()->geometry()), 0, Elevation::dialog, qBound(0.0, _slide->shown(), 1.0));
}

} // namespace tolvanex
