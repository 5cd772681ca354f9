/*
 * Draws a dialog panel as frosted glass over a blurred picture of the window. aboutToOpen takes
 * that picture and sets the palette, layoutPanel places and masks the panel, and paintPanel lays
 * on the surface, the blurred piece behind the panel, the tint and a veil that keeps light text
 * readable. The border is painted apart, on a frame widget above the content. A change of window
 * size starts a timer that takes the picture again, and with it the veil is measured anew.
 */
#include "ui/kit/frosteddialog.h"

#include "ui/kit/blur.h"
#include "ui/kit/colours.h"
#include "ui/kit/rowkeys.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvanex {

namespace {
constexpr int surfaceRadius = Radius::small; // the dialog surface's own corners, under the glass

QPainterPath rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}
} // namespace

FrostedDialog::FrostedDialog(QWidget* anyWidgetInWindow)
    : ModalOverlay(anyWidgetInWindow) {
    setObjectName("frostedDialog");
    auto* lay = new QVBoxLayout(panel());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The frame is in no layout and has no class of its own: layoutPanel sizes it and eventFilter
    // does its painting.
    _frame = new QWidget(panel());
    _frame->setObjectName("frostedFrame");
    _frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    _frame->installEventFilter(this);
    setPanelRadius(_radius);
    // Starting a running timer begins the 80 ms anew, so a window being resized is grabbed and
    // blurred once it rests, not at each step.
    _refreshTimer = new QTimer(this);
    _refreshTimer->setSingleShot(true);
    _refreshTimer->setInterval(80);
    connect(_refreshTimer, &QTimer::timeout, this, [this] {
        _refreshBackdrop();
        panel()->update();
    });
}

FrostedDialog::~FrostedDialog() = default;

void FrostedDialog::setContent(QWidget* content) {
    // deleteLater lets the old content be replaced from one of its own signals.
    if (_content)
        _content->deleteLater();
    _content = content;
    if (!content)
        return;
    content->setAutoFillBackground(false);
    panel()->layout()->addWidget(content);
    _frame->raise();
}

void FrostedDialog::setContentSize(const QSize& size) {
    _size = size;
    if (isOpen())
        layoutPanel();
}

void FrostedDialog::setBorder(const QColor& color, int width) {
    _border = color;
    _borderWidth = width;
}

void FrostedDialog::aboutToOpen() {
    setPanelRadius(_surface.isValid() ? surfaceRadius : _radius);
    if (_content) {
        QPalette pal = _content->palette();
        pal.setColor(QPalette::Window, Qt::transparent);
        pal.setColor(QPalette::Base, Qt::transparent);
        // The glass is dark as drawn (the veil sees to it on a light page): light text on it.
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(role, OnDark::text);
        _content->setPalette(pal);
    }
    _refreshBackdrop();
}

void FrostedDialog::_refreshBackdrop() {
    const QPixmap behind = grabBehind();
    // Without a new grab the former backdrop stays in use.
    if (behind.isNull())
        return;
    QImage image = behind.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The scrim lies behind the glass too.
        QPainter p(&image);
        p.fillRect(QRect(QPoint(0, 0), image.size()), scrimColor());
    }
    // The blur works in device pixels: a sigma of 10 becomes 20 at a ratio of 2, so the glass
    // looks equally soft on both screens.
    _backdrop = gaussianBlur(image, _sigma * behind.devicePixelRatio());
    _backdropFor = hostWindow() ? hostWindow()->size() : QSize();
    // Forgets the measured rectangle, so that the next paint works out the veil for the new
    // backdrop.
    _veilFor = QRect();
}

QColor FrostedDialog::_veilOver(const QRect& source) const {
    // The glass as drawn at a point: the blurred page (or the opaque surface), the surface and the frost;
    // the veil goes on it, the strip under the text on the veil. The blur is smooth, so every few pixels
    // is enough.
    const auto glass = [this](const QColor& behind) {
        // The same order as in paintPanel: a layer changed there has to change here, or the veil
        // is measured against glass that is not drawn.
        QColor c = behind;
        if (_surface.isValid())
            c = laidOn(_surface, c);
        return laidOn(_tint, c);
    };
    const bool seeThrough = (!_surface.isValid() || _surface.alpha() < 255) && !_backdrop.isNull();
    if (!seeThrough)
        return veilUnderWhite(glass(_surface.isValid() ? _surface : Named::blackPage), _textLayer);
    const QRect area = source.intersected(_backdrop.rect());
    QColor lightest = Named::blackPage;
    // 21 is the highest contrast there is, white on black, so the first sample below it counts.
    // The sample with the lowest contrast then decides the veil for the whole panel. A piece of
    // 400 by 200 pixels takes 100 x 50 = 5000 samples.
    double least = 21;
    constexpr int step = 4;
    for (int y = area.top(); y <= area.bottom(); y += step) {
        const auto* line = reinterpret_cast<const QRgb*>(_backdrop.constScanLine(y));
        for (int x = area.left(); x <= area.right(); x += step) {
            const QColor c = glass(QColor::fromRgb(line[x]));
            const double ratio = contrastRatio(OnDark::text, c);
            if (ratio < least) {
                least = ratio;
                lightest = c;
            }
        }
    }
    return veilUnderWhite(lightest, _textLayer);
}

void FrostedDialog::layoutPanel() {
    if (hostWindow() && hostWindow()->size() != _backdropFor && !isClosing())
        _refreshTimer->start();
    // Shrinks to keep the insets, but not below 0: a panel meant to be 360 px wide in an overlay
    // of 320 with an inset of 24 gets 272 and starts at 24.
    const int w = qMax(0, qMin(_size.width(), width() - 2 * _insetH));
    const int h = qMax(0, qMin(_size.height(), height() - 2 * _insetV));
    const QRect r((width() - w) / 2, (height() - h) / 2, w, h);
    panel()->setGeometry(r);
    _frame->setGeometry(panel()->rect());
    _frame->raise();
    const qreal radius = _surface.isValid() ? surfaceRadius : _radius;
    // The mask cuts the children too, which could otherwise paint into the corners outside the
    // curve.
    panel()->setMask(QRegion(rounded(panel()->rect(), radius).toFillPolygon().toPolygon()));
}

void FrostedDialog::paintPanel(QPainter& painter, const QRect& rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    if (_surface.isValid())
        painter.fillPath(rounded(rect, surfaceRadius), _surface);
    painter.save();
    painter.setClipPath(rounded(rect, _radius));
    // The backdrop covers the surface filled above, so a translucent surface is laid on once more,
    // this time over the blurred page.
    if ((!_surface.isValid() || _surface.alpha() < 255) && !_backdrop.isNull()) {
        const qreal dpr = _backdrop.devicePixelRatio();
        // The source is in the backdrop's own pixels: at a ratio of 2, a panel at (100, 50) of 360
        // by 200 reads 720 by 400 from (200, 100).
        const QRectF source(QPointF(panel()->pos()) * dpr, QSizeF(rect.size()) * dpr);
        painter.drawImage(QRectF(rect), _backdrop, source);
        if (_surface.isValid())
            painter.fillRect(rect, _surface);
    }
    painter.fillRect(rect, _tint);
    const qreal dpr = _backdrop.isNull() ? 1 : _backdrop.devicePixelRatio();
    const QRect measured = QRectF(QPointF(panel()->pos()) * dpr, QSizeF(rect.size()) * dpr).toAlignedRect();
    // Measuring walks the pixels, so the veil is kept until the panel moves, changes size or gets
    // a new backdrop.
    if (measured != _veilFor) {
        _veil = _veilOver(measured);
        _veilFor = measured;
    }
    if (_veil.alpha() > 0)
        painter.fillRect(rect, _veil);
    painter.restore();
}

bool FrostedDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _frame && event->type() == QEvent::Paint) {
        if (_borderWidth > 0 && _border.isValid()) {
            QPainter p(_frame);
            p.setRenderHint(QPainter::Antialiasing);
            // A border of 2 px runs 1 px inside the edge with a radius 1 smaller, so its outer
            // side follows the glass's curve.
            const qreal half = _borderWidth / 2.0;
            p.setPen(QPen(_border, _borderWidth));
            p.setBrush(Qt::NoBrush);
            p.drawPath(rounded(QRectF(_frame->rect()).adjusted(half, half, -half, -half), _radius - half));
        }
        return true;
    }
    return ModalOverlay::eventFilter(watched, event);
}

FrostedDialog* FrostedDialog::darkPanel(QWidget* anyWidgetInWindow) {
    auto* dialog = new FrostedDialog(anyWidgetInWindow);
    dialog->setTint(Named::darkPanel);
    dialog->setRadius(20);
    return dialog;
}

QWidget* FrostedDialog::header(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setAttribute(Qt::WA_StyledBackground);
    setVariant(bar, Variant::glassHeader);
    bar->setFixedHeight(ControlSize::toolbar);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(Spacing::l, Spacing::xs, Spacing::s, Spacing::xs);
    row->setSpacing(Spacing::s + Spacing::xxs);
    return bar;
}

QHBoxLayout* FrostedDialog::headerRow(QWidget* header) {
    // The cast is unchecked: the bar has to come from header(), which gives it a QHBoxLayout.
    return static_cast<QHBoxLayout*>(header->layout());
}

QLabel* FrostedDialog::headerTitle(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    setVariant(title, Variant::glassTitle);
    return title;
}

QListWidget* FrostedDialog::list(QWidget* parent) {
    auto* list = new QListWidget(parent);
    setVariant(list, Variant::glassList);
    list->setCursor(Qt::PointingHandCursor);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    openRowsByKeys(list);
    return list;
}

} // namespace tolvanex
