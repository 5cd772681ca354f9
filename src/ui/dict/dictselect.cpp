#include "ui/dict/dictselect.h"

#include "ui/dict/dictionarypage.h"
#include "ui/kit/navigator.h"
#include "ui/kit/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tolvanex {

namespace {

// A card of frosted glass with its label centred in white, glowing in the theme's light primary colour.
class MenuTile : public QWidget {
public:
    MenuTile(const QString& label, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , _label(label)
        , _onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(label);
        QSizePolicy square(QSizePolicy::Preferred, QSizePolicy::Preferred);
        square.setHeightForWidth(true);
        setSizePolicy(square);
    }

    // Square tiles, as a grid of two columns lays them out.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = Theme::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath card;
        card.addRoundedRect(r, 15, 15);
        // The theme's dark card, as the other menus' labels lie on a dark strip: the white label reads in
        // every theme (on a light primary it did not).
        const QColor fill = theme.darkCard();
        p.fillPath(card, _pressed ? fill.lighter(130) : fill);
        QLinearGradient frost(r.topLeft(), r.bottomRight());
        frost.setColorAt(0, OnDark::glass);
        frost.setColorAt(1, OnDark::glassFaint);
        p.fillPath(card, frost);
        p.setPen(QPen(OnDark::glassRim, 1.5));
        p.drawPath(card);

        QFont f = font();
        f.setPixelSize(18);
        p.setFont(f);
        // The glow: the label drawn soft in the light primary colour under the white one.
        QColor glow = theme.primaryLight;
        for (int d = 3; d >= 1; --d) {
            glow.setAlpha(40);
            p.setPen(glow);
            for (const QPointF offset : {QPointF(-d, 0), QPointF(d, 0), QPointF(0, -d), QPointF(0, d)})
                p.drawText(r.translated(offset), Qt::AlignCenter | Qt::TextWordWrap, _label);
        }
        p.setPen(OnDark::text);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, _label);
        if (hasFocus()) {
            p.setPen(QPen(OnDark::glassFocus, 2));
            p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 12, 12);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            _pressed = true;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const bool tap = _pressed && rect().contains(e->position().toPoint());
        _pressed = false;
        update();
        if (tap)
            _onTap();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)
            return _onTap();
        QWidget::keyPressEvent(e);
    }

private:
    QString _label;
    std::function<void()> _onTap;
    bool _pressed = false;
};

} // namespace

dictselect::dictselect(QWidget* parent)
    : Page(parent) {
    setObjectName("dictselect");
    setTitle(QStringLiteral("Select "));
    auto* body = new QWidget(this); // built from the page down: each widget styled once
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(16);
    grid->addWidget(_createMenuItem(
                        QStringLiteral("Medical Word Parts"), [] { return new dict_rps; }, body),
                    0, 0);
    grid->addWidget(_createMenuItem(
                        QStringLiteral("Medical abbreviations"), [] { return new dict_abbr; }, body),
                    0, 1);
    grid->setRowStretch(1, 1);
    setBody(body);
}

dictselect::~dictselect() = default;

QWidget* dictselect::_createMenuItem(const QString& label, std::function<Page*()> page, QWidget* parent) {
    auto* tile = new MenuTile(
        label,
        [this, page = std::move(page)] {
            if (Navigator* nav = Navigator::of(this))
                nav->push(page());
        },
        parent);
    tile->setObjectName(label == QLatin1String("Medical Word Parts") ? "wordPartsTile" : "abbreviationsTile");
    return tile;
}

} // namespace tolvanex
