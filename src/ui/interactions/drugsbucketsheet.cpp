/*
 * Builds a modal bottom sheet once, in its constructor, from the drug map it is given; nothing
 * refills it later. The share of the window's height that the sheet takes is its only changing
 * state: the handle row's mouse events update it through the event filter, and layoutPanel turns
 * it into the panel's geometry. paintPanel relies on that geometry to keep the lower rounded
 * corners out of sight. Callers use the function at the end, which constructs the sheet and opens
 * it in one step.
 */
#include "ui/interactions/drugsbucketsheet.h"

#include "ui/kit/colours.h"
#include "ui/kit/icons.h"
#include "ui/kit/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// Used both to round the panel and to push it below the window's edge, so the two always match; a
// smaller overhang would let the bottom corners show.
constexpr int kBucketTopRadius = Radius::ring;
const QColor panelColour = Named::blackPanel;

class GrabHandle : public QWidget {
public:
    explicit GrabHandle(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(ControlSize::sheetHandle);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Named::grey300);
        p.drawRoundedRect(rect(), 2.5, 2.5);
    }
};

// Lays the trade name and the active name side by side in widths of one to two, both wrapping. A
// highlighted row gets a ring and a bolder, brighter active name.
QWidget* drugRow(const TradeNameEntry& drug, bool highlighted, QWidget* parent) {
    auto* row = new QFrame(parent);
    row->setObjectName(highlighted ? "bucketRowHighlighted" : "bucketRow");
    if (highlighted)
        setVariant(row, Variant::amberRing);
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(Spacing::m, Spacing::m, Spacing::m, Spacing::m);
    auto* trade = new QLabel(drug.tradeName, row);
    trade->setTextFormat(Qt::PlainText);
    trade->setWordWrap(true);
    setVariant(trade, Variant::accent);
    setTextSize(trade, TextSize::body, QFont::Bold);
    // Only a null active name reads "Unknown"; one that is empty but not null is shown as blank
    // text.
    auto* active = new QLabel(drug.activeName.isNull() ? QStringLiteral("Unknown") : drug.activeName, row);
    active->setObjectName("bucketActiveName");
    active->setTextFormat(Qt::PlainText);
    active->setWordWrap(true);
    setVariant(active, highlighted ? Variant::onDark : Variant::onDarkSecondary);
    setTextSize(active, TextSize::body, highlighted ? QFont::Bold : QFont::Normal);
    lay->addWidget(trade, 1);
    lay->addWidget(active, 2);
    return row;
}

} // namespace

DrugsBucketSheet::DrugsBucketSheet(QWidget* anyWidgetInWindow, const TradeNameToActive& drugs,
                                   const QString& highlightActiveName)
    : ModalOverlay(anyWidgetInWindow) {
    setObjectName("drugsBucketSheet");
    setScrimColor(Named::lightScrim);
    setPanelShadow(false);
    auto* lay = new QVBoxLayout(panel());
    lay->setContentsMargins(0, Spacing::s, 0, 0);
    lay->setSpacing(0);

    _handleRow = new QWidget(panel());
    _handleRow->setCursor(Qt::SizeVerCursor);
    auto* hl = new QHBoxLayout(_handleRow);
    hl->setContentsMargins(0, 0, 0, 0);
    // This gap is as wide as the close button at the other end, so the two stretches leave the
    // grab handle in the middle of the row.
    hl->addSpacing(ControlSize::iconButton);
    hl->addStretch(1);
    hl->addWidget(new GrabHandle(_handleRow), 0, Qt::AlignVCenter);
    hl->addStretch(1);
    auto* close = new QToolButton(_handleRow);
    close->setObjectName("bucketCloseButton");
    close->setIcon(Icons::material("close", OnDark::text));
    close->setIconSize(IconSize::standard);
    close->setAutoRaise(true);
    close->setFixedWidth(ControlSize::iconButton);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &DrugsBucketSheet::dismiss);
    hl->addWidget(close);
    // The filter sits on the whole row, so a press on the small handle, which ignores mouse events
    // and lets them pass to its parent, starts a drag too. A left click on the close button is
    // taken by the button and starts none.
    _handleRow->installEventFilter(this);
    lay->addWidget(_handleRow);

    auto* heading = new QLabel(QStringLiteral("Drugs Bucket"), panel());
    heading->setObjectName("bucketHeading");
    heading->setAlignment(Qt::AlignCenter);
    setVariant(heading, Variant::onDark);
    setTextSize(heading, TextSize::title, QFont::Bold);
    lay->addSpacing(Spacing::s);
    lay->addWidget(heading);
    lay->addSpacing(Spacing::s);

    // With no drugs the message takes all the space left and the constructor ends here, so no
    // "bucketList" exists in that case.
    if (drugs.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No drugs passed to the interactions page"), panel());
        none->setObjectName("bucketEmpty");
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        setVariant(none, Variant::onDark);
        setTextSize(none, TextSize::bodyLarge);
        lay->addWidget(none, 1);
        return;
    }
    auto* scroll = new QScrollArea(panel());
    scroll->setObjectName("bucketList");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVariant(scroll, Variant::transparent);
    // Made without a parent because setWidget below hands it to the scroll area. As the area is
    // resizable, the rows follow its width and the names wrap, so no horizontal scroll bar is
    // needed.
    auto* rows = new QWidget;
    rows->setObjectName("bucketRows");
    auto* rl = new QVBoxLayout(rows);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    for (const TradeNameEntry& drug : drugs) {
        auto* holder = new QWidget(rows);
        auto* h = new QVBoxLayout(holder);
        h->setContentsMargins(Spacing::l, Spacing::s, Spacing::l, Spacing::s);
        h->addWidget(drugRow(drug, shouldHighlight(drug.activeName, highlightActiveName), holder));
        rl->addWidget(holder);
    }
    rl->addStretch(1);
    scroll->setWidget(rows);
    lay->addWidget(scroll, 1);
}

DrugsBucketSheet::~DrugsBucketSheet() = default;

// In a window 800 high, a share of 0.5 gives 400: the panel starts at y 400 and runs past the
// bottom edge by the corner radius. The same radius becomes the bottom margin, so the content
// still ends at the window's edge.
void DrugsBucketSheet::layoutPanel() {
    const int h = int(height() * _share);
    // The bottom corners sit below the window's edge so that only the top ones show.
    panel()->setGeometry(0, height() - h, width(), h + kBucketTopRadius);
    panel()->layout()->setContentsMargins(0, Spacing::s, 0, kBucketTopRadius);
}

void DrugsBucketSheet::paintPanel(QPainter& painter, const QRect& rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), kBucketTopRadius, kBucketTopRadius);
    painter.fillPath(path, panelColour);
}

bool DrugsBucketSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _handleRow && !isClosing()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Global positions are used because the row moves along with the panel during a drag,
            // which would shift positions measured within it.
            _dragStartY = int(static_cast<QMouseEvent*>(event)->globalPosition().y());
            _dragStartShare = _share;
            return true;
        case QEvent::MouseMove:
            if (_dragStartY >= 0 && height() > 0) {
                const int dy = int(static_cast<QMouseEvent*>(event)->globalPosition().y()) - _dragStartY;
                // Measured from the start of the drag, not from the last move, so rounding does
                // not add up. From a share of 0.5 in a window 800 high, moving up 80 gives dy -80
                // and 0.6; moving up 400 would give 1.0 and is held at 0.9.
                _share = qBound(0.3, _dragStartShare - qreal(dy) / height(), 0.9);
                layoutPanel();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // A negative start means that no drag is under way, so later moves fall through to the
            // base class.
            _dragStartY = -1;
            return true;
        default:
            break;
        }
    }
    return ModalOverlay::eventFilter(watched, event);
}

DrugsBucketSheet* showTransparentDrugModalSheet(QWidget* anyWidgetInWindow,
                                                const TradeNameToActive& tradeNameToActive,
                                                const QString& highlightActiveName) {
    auto* sheet = new DrugsBucketSheet(anyWidgetInWindow, tradeNameToActive, highlightActiveName);
    sheet->open();
    return sheet;
}

} // namespace tolvanex
