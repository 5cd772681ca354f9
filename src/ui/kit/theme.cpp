#include "ui/kit/theme.h"

#include "ui/kit/plaintext.h"
#include "ui/kit/focusring.h"
#include "ui/kit/style.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <optional>

namespace tolvanex {

namespace {

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

double luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Black or white, whichever has the higher contrast ratio on the given colour.
QColor blackOrWhiteOn(const QColor& c) {
    const double l = luminance(c);
    const double onWhite = 1.05 / (l + 0.05);
    const double onBlack = (l + 0.05) / 0.05;
    return onBlack > onWhite ? QColor(0, 0, 0, 0xDE) : QColor(Qt::white);
}

std::optional<QColor> colorMember(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw JsonError(QStringLiteral("Theme key \"%1\" must be a colour text like \"#FF2196F3\", not %2")
                            .arg(QLatin1String(key), QLatin1String(it->type_name())));
    const QString text = json::toQString(it->get_ref<const std::string&>());
    const QColor color = Theme::parseColor(text);
    if (!color.isValid())
        throw JsonError(QStringLiteral("Theme key \"%1\" holds \"%2\", which is not a colour "
                                       "\"#AARRGGBB\" or \"#RRGGBB\"")
                            .arg(QLatin1String(key), text));
    return color;
}

QString textMember(const Json& object, const char* key, const QString& fallback) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_string())
        throw JsonError(QStringLiteral("Theme key \"%1\" must be a text, not %2")
                            .arg(QLatin1String(key), QLatin1String(it->type_name())));
    return json::toQString(it->get_ref<const std::string&>());
}

void setNeutrals(Theme& t, const Json& d) {
    auto pick = [&d](const char* key, QRgb light, QRgb dark, bool isDark) {
        return colorMember(d, key).value_or(QColor::fromRgba(isDark ? dark : light));
    };
    t.background = pick("background", 0xFFF5F5F5, 0xFF121212, t.dark);
    t.surface = pick("surface", 0xFFFFFFFF, 0xFF1E1E1E, t.dark);
    t.card = pick("card", 0xFFFFFFFF, 0xFF2A2A2A, t.dark);
    t.text = pick("text", 0xDE000000, 0xFFFFFFFF, t.dark);
    // 60 % black: 54 % reads just under 4.5:1 on the light grey page.
    t.secondaryText = pick("secondaryText", 0x99000000, 0xB3FFFFFF, t.dark);
    t.divider = pick("divider", 0x1F000000, 0x1FFFFFFF, t.dark);
    t.error = pick("error", 0xFFD32F2F, 0xFFEF5350, t.dark);
    t.success = pick("success", 0xFF388E3C, 0xFF66BB6A, t.dark);
    t.warning = pick("warning", 0xFFF57C00, 0xFFFFA726, t.dark);
    // Messages in these colours are text on the page.
    t.error = t.readable(t.error);
    t.success = t.readable(t.success);
    t.warning = t.readable(t.warning);
}

double contrast(const QColor& a, const QColor& b);

// What marks the focused or chosen control: the primary's shade that shows on the surface (the light
// one on dark themes) at the given contrast, or the readable link colour where even that sinks in.
QColor focusTint(const Theme& t, double minContrast) {
    const QColor tint = t.dark ? t.primaryLight : t.primary;
    return contrast(tint, t.surface) >= minContrast ? tint : t.palette().color(QPalette::Link);
}

// Fusion, with radio buttons and check boxes in the theme's tokens: Fusion rings them in a shade of the
// window colour, which vanishes on dark themes. The ring is the text at 60 %, or the focus tint when
// chosen, both at the 3:1 a control needs against the surface.
class ThemeStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 18;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const bool radio = element == PE_IndicatorRadioButton;
        if (!radio && element != PE_IndicatorCheckBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const Theme& t = Theme::current();
        const QColor fg = option->palette.color(QPalette::Active, QPalette::Text);
        const bool on = option->state & State_On;
        QColor ring = on ? focusTint(t, 3.0) : QColor(fg.red(), fg.green(), fg.blue(), 0x99);
        if (!(option->state & State_Enabled))
            ring = QColor(fg.red(), fg.green(), fg.blue(), 0x61);
        const qreal side = std::min(option->rect.width(), option->rect.height()) - 2.0;
        const QRectF box(option->rect.x() + (option->rect.width() - side) / 2.0,
                         option->rect.y() + (option->rect.height() - side) / 2.0, side, side);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ring, 2));
        if (radio) {
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(box.adjusted(1, 1, -1, -1));
            if (on) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(ring);
                painter->drawEllipse(box.center(), side / 4.0, side / 4.0);
            }
        } else {
            painter->setBrush(on ? ring : QColor(Qt::transparent));
            painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
            if (on) {
                // The tick in whichever of black and white reads on the fill.
                painter->setPen(
                    QPen(contrast(ring, Qt::white) >= contrast(ring, Qt::black) ? Qt::white : Qt::black, 2,
                         Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                const QPointF o = box.topLeft();
                painter->drawPolyline(QPolygonF{o + QPointF(side * 0.25, side * 0.52),
                                                o + QPointF(side * 0.43, side * 0.7),
                                                o + QPointF(side * 0.76, side * 0.33)});
            }
        }
        painter->restore();
    }
};

// A translucent colour flattened onto its background: palette roles look wrong when see-through.
QColor over(const QColor& top, const QColor& bottom) {
    return mix(bottom, QColor(top.red(), top.green(), top.blue()), top.alphaF());
}

double contrast(const QColor& a, const QColor& b) {
    // Text over a translucent colour, or translucent text: what the eye sees is the colour laid on.
    const QColor below = b.alpha() < 255 ? over(b, Qt::white) : b;
    const QColor top = a.alpha() < 255 ? over(a, below) : a;
    const double la = luminance(top), lb = luminance(below);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// c mixed towards target in small steps until done(c) holds (or target is reached).
template <typename Done> QColor stepTowards(const QColor& c, const QColor& target, Done done) {
    QColor shade = c;
    for (int step = 1; step <= 40 && !done(shade); ++step)
        shade = mix(c, target, step / 40.0);
    return shade;
}

Theme builtInTheme() {
    Json d = Json::object();
    d["name"] = "Teal";
    d["primary"] = "#FF009688";
    d["primaryLight"] = "#FF80CBC4";
    d["primaryDark"] = "#FF00796B";
    d["accent"] = "#FF607D8B";
    d["background"] = "#FFF3F6F7";
    return Theme::fromJson(d);
}

Theme& currentStorage() {
    static Theme theme = builtInTheme();
    return theme;
}

} // namespace

QColor Theme::parseColor(const QString& text) {
    if (!text.startsWith(QLatin1Char('#')) || (text.size() != 7 && text.size() != 9))
        return {};
    uint value = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return {};
        value = value << 4 | uint(digit);
    }
    return text.size() == 7 ? QColor::fromRgb(0xFF000000u | value) : QColor::fromRgba(value);
}

Theme Theme::fromJson(const Json& d) {
    if (!d.is_object())
        throw JsonError(QStringLiteral("A theme description must be a JSON object, not %1")
                            .arg(QLatin1String(d.type_name())));
    Theme t;
    t.name = textMember(d, "name", QString());
    const QString brightness = textMember(d, "brightness", QStringLiteral("light"));
    if (brightness != QLatin1String("light") && brightness != QLatin1String("dark"))
        throw JsonError(QStringLiteral("Theme key \"brightness\" must be \"light\" or \"dark\", not \"%1\"")
                            .arg(brightness));
    t.dark = brightness == QLatin1String("dark");

    const std::optional<QColor> primary = colorMember(d, "primary");
    if (!primary)
        throw JsonError(QStringLiteral("Theme key \"primary\" is missing"));
    t.primary = *primary;
    t.primaryLight = colorMember(d, "primaryLight").value_or(mix(t.primary, Qt::white, 0.55));
    t.primaryDark = colorMember(d, "primaryDark").value_or(mix(t.primary, Qt::black, 0.25));
    t.accent = colorMember(d, "accent").value_or(t.primary);
    t.onPrimary = colorMember(d, "onPrimary").value_or(blackOrWhiteOn(t.primary));
    // App bar titles and button labels: a given colour that does not read gives way to the usual
    // dark text, to white, or, on a mid-tone primary, to full black.
    for (const QColor& candidate : {blackOrWhiteOn(t.primary), QColor(Qt::white), QColor(Qt::black)})
        if (contrast(t.onPrimary, t.primary) < kReadableContrast)
            t.onPrimary = candidate;
    setNeutrals(t, d);
    return t;
}

Result<Theme> Theme::fromAsset(const QString& assetPath) {
    const QString path =
        assetPath.startsWith(QLatin1String(":/")) ? assetPath : QStringLiteral(":/") + assetPath;
    Result<Theme> theme = resultOfRead([&] { return fromJson(json::readFile(path)); });
    if (!theme)
        return Failure{QStringLiteral("Theme %1: %2").arg(assetPath, theme.error())};
    return theme;
}

QPalette Theme::palette() const {
    const QColor window = background;
    const QColor base = surface;
    const QColor button = card;
    const QColor fg = over(text, base);
    const QColor fgDim = over(secondaryText, base);
    const QColor disabled = mix(base, fg, 0.38);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, over(text, window));
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, mix(base, primary, dark ? 0.10 : 0.05));
    p.setColor(QPalette::Text, fg);
    p.setColor(QPalette::PlaceholderText, fgDim);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, over(text, button));
    p.setColor(QPalette::BrightText, error);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, onPrimary);
    const QColor link = this->link();
    p.setColor(QPalette::Link, link);
    p.setColor(QPalette::LinkVisited, link);
    p.setColor(QPalette::ToolTipBase, dark ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x61, 0x61, 0x61));
    p.setColor(QPalette::ToolTipText, dark ? QColor(0x21, 0x21, 0x21) : QColor(Qt::white));
    p.setColor(QPalette::Light, mix(button, Qt::white, 0.5));
    p.setColor(QPalette::Midlight, mix(button, fg, 0.10));
    p.setColor(QPalette::Mid, mix(button, fg, 0.25));
    p.setColor(QPalette::Dark, mix(button, fg, 0.45));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0, 0x60));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, mix(base, primary, 0.4));
    p.setColor(QPalette::Inactive, QPalette::Highlight, primary);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, onPrimary);
    return p;
}

namespace {

QString css(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

QString Theme::styleSheet() const {
    // Placeholders rather than one long arg() chain: the sheet names each colour several times.
    QString sheet = QStringLiteral(R"(
QToolTip { color: @tipText; background: @tipBase; border: none; border-radius: 4px; padding: 4px 8px; }
QPushButton { color: @onPrimary; background: @primary; border: none; border-radius: 4px;
    padding: 7px 16px; min-height: 22px; font-weight: 600; }
QPushButton:hover { background: @primaryHover; }
QPushButton:pressed { background: @primaryDark; }
QPushButton:disabled { color: @disabledText; background: @disabledFill; }
QPushButton:flat { color: @link; background: transparent; }
QPushButton:flat:hover { background: @hoverTint; }
QPushButton:flat:pressed { background: @pressTint; }
QToolButton { border: none; border-radius: 4px; padding: 4px; background: transparent; }
QToolButton:hover { background: @hoverTint; }
QToolButton:pressed { background: @pressTint; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox {
    color: @text; background: @surface; border: 1px solid @outline; border-radius: 6px;
    padding: 6px 10px; selection-background-color: @primary; selection-color: @onPrimary; }
QLineEdit:hover, QPlainTextEdit:hover, QTextEdit:hover, QSpinBox:hover, QDoubleSpinBox:hover {
    border-color: @outlineHover; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus {
    border: 2px solid @focus; padding: 5px 9px; }
QComboBox { min-height: 24px; padding: 4px 10px; }
QComboBox QAbstractItemView { background: @surface; color: @text; border: 1px solid @divider;
    selection-background-color: @selectTint; selection-color: @text; outline: none; }
QCheckBox, QRadioButton { color: @text; spacing: 8px; }
QMenu { background: @surface; color: @text; border: 1px solid @divider; border-radius: 6px; padding: 4px 0; }
QMenu::item { padding: 6px 24px 6px 16px; }
QMenu::item:selected { background: @selectTint; }
QMenu::separator { height: 1px; background: @divider; margin: 4px 0; }
QTabBar::tab { color: @secondaryText; background: transparent; padding: 8px 16px;
    border: none; border-bottom: 2px solid transparent; }
QTabBar::tab:selected { color: @link; border-bottom: 2px solid @focus; }
QTabBar::tab:hover { background: @hoverTint; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle { background: @scrollHandle; border-radius: 4px; margin: 2px; }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::handle:hover { background: @scrollHover; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QProgressBar { background: @selectTint; border: none; border-radius: 2px; max-height: 4px; color: transparent; }
QProgressBar::chunk { background: @primary; border-radius: 2px; }
QListView, QTreeView, QTableView { background: @surface; color: @text; border: none; outline: none;
    selection-background-color: @selectTint; selection-color: @text; }
QListView::item, QTreeView::item { padding: 6px; }
QListView::item:hover, QTreeView::item:hover { background: @hoverTint; }
QHeaderView::section { background: @card; color: @secondaryText; border: none;
    border-bottom: 1px solid @divider; padding: 6px; }
QSlider::groove:horizontal { height: 4px; background: @selectTint; border-radius: 2px; }
QSlider::sub-page:horizontal { background: @primary; border-radius: 2px; }
QSlider::handle:horizontal { background: @primary; width: 16px; height: 16px; margin: -6px 0; border-radius: 8px; }
QPushButton[variant="filled"] { padding: 0 16px; min-height: 36px; font-weight: 500; }
QPushButton[variant="text"] { color: @link; background: transparent; padding: 0 8px; min-width: 48px;
    min-height: 36px; font-weight: 500; }
QPushButton[variant="text"]:hover, QPushButton[variant="text"]:focus { background: @hoverTint; }
QPushButton[variant="text"]:pressed { background: @pressTint; }
QLabel[variant="secondary"] { color: @secondaryText; background: transparent; }
QLabel[variant="onPrimary"] { color: @onPrimary; background: transparent; }
QLabel[variant="onDark"] { color: white; background: transparent; }
QFrame[variant="resultBox"] { background: rgba(33, 33, 33, 255); border: 1px solid @primary; border-radius: 8px; }
QFrame[variant="calcCard"] { background: rgba(33, 33, 33, 255); border: 2px solid transparent; border-radius: 8px; }
QFrame[variant="calcCardError"] { background: rgba(33, 33, 33, 255); border: 2px solid @error; border-radius: 8px; }
QFrame[variant="darkCard"] { background: @primaryDark; border-radius: 15px; }
QLabel[variant="amberTitle"] { color: rgba(251, 192, 45, 255); background: transparent; font-size: @bodyLargepx;
    font-weight: bold; }
QListWidget[variant="cardList"] { background: transparent; }
QListWidget[variant="cardList"]::item { padding: 0px; margin: 0px; border: none; }
QPushButton[variant="onDark"] { color: white; background: transparent; padding: 0 8px; min-width: 48px;
    min-height: 36px; font-weight: 500; }
QPushButton[variant="onDark"]:hover { background: rgba(255, 255, 255, 26); }
QLabel[variant="onDarkTitle"] { color: white; background: transparent; font-size: @titleSmallpx; font-weight: bold; }
QLabel[variant="onDarkHeading"] { color: white; background: transparent; font-size: @bodyLargepx; font-weight: bold; }
QPushButton[variant="sectionOrange"], QPushButton[variant="sectionRed"], QPushButton[variant="sectionPurple"] {
    background: transparent; padding: 0 8px; min-height: 36px; font-weight: bold; text-align: left; }
QPushButton[variant="sectionOrange"] { color: rgba(255, 152, 0, 255); }
QPushButton[variant="sectionRed"] { color: rgba(244, 67, 54, 255); }
QPushButton[variant="sectionPurple"] { color: rgba(186, 104, 200, 255); }
QPushButton[variant="sectionOrange"]:hover, QPushButton[variant="sectionRed"]:hover,
    QPushButton[variant="sectionPurple"]:hover { background: rgba(255, 255, 255, 26); }
QLineEdit[variant="onDark"] { color: white; background: transparent; border: none; padding: 0;
    font-size: @bodyLargepx; }
QLineEdit[variant="onPrimary"] { color: @onPrimary; background: transparent; border: none; padding: 0;
    font-size: @bodyLargepx; selection-background-color: @onPrimary; selection-color: @primary; }
*[variant="glassHeader"] { background: rgba(255, 255, 255, 26); color: white; }
QLabel[variant="glassTitle"] { color: white; background: transparent; font-size: @titleSmallpx;
    font-weight: 500; }
QListWidget[variant="glassList"] { background: transparent; border: 1px solid rgba(255, 255, 255, 77);
    border-radius: @radiuspx; color: white; font-size: @bodyLargepx; padding: 4px 8px; }
QListWidget[variant="glassList"]::item { padding: 12px 8px; border-radius: 6px; }
QListWidget[variant="glassList"]::item:hover { background: rgba(255, 255, 255, 20); }
QTreeWidget[variant="glassList"] { background: transparent; border: 1px solid rgba(255, 255, 255, 77);
    border-radius: @radiuspx; color: white; font-size: @bodyLargepx; padding: 4px 8px; }
QTreeWidget[variant="glassList"]::item { padding: 8px 4px; }
QTreeWidget[variant="glassList"]::item:hover { background: rgba(255, 255, 255, 20); }
QScrollArea[variant="transparent"], QScrollArea[variant="transparent"] > QWidget > QWidget {
    background: transparent; }
QLineEdit[variant="search"] { border: 1px solid @secondaryText; border-radius: 22px; padding: 0 16px;
    background: transparent; font-size: @bodyLargepx; }
QLineEdit[variant="search"]:focus { border: 2px solid @primary; padding: 0 15px; }
QFrame[variant="divider"] { background: @divider; border: none; }
QToolButton[variant="roundIcon"] { border: none; border-radius: 24px; background: transparent; }
QToolButton[variant="roundIcon"]:hover { background: @inkHover; }
QToolButton[variant="roundIcon"]:pressed { background: @inkPress; }
QFrame[variant="detailsBox"] { background: rgba(33, 33, 33, 255); border: 1px solid rgba(251, 192, 45, 255);
    border-radius: 15px; }
QFrame[variant="accentOutline"] { background: transparent; border: 1px solid rgba(251, 192, 45, 255);
    border-radius: @radiuspx; }
QLabel[variant="accent"] { color: rgba(251, 192, 45, 255); background: transparent; border: none; }
QFrame[variant="amberFrame"] { border: 1px solid rgba(251, 192, 45, 255); border-radius: 15px;
    background: transparent; }
QFrame[variant="amberPanel"] { border: 1px solid rgba(251, 192, 45, 255); border-radius: 10px;
    background: transparent; }
QScrollArea[variant="amberPanelSoft"] { border: 1px solid rgba(251, 192, 45, 128); border-radius: 10px;
    background: transparent; }
QScrollArea[variant="amberPanelSoft"] > QWidget, QScrollArea[variant="amberPanelSoft"] > QWidget > QWidget {
    background: transparent; }
*[variant="outlineStrip"] { border: 1px solid rgba(128, 128, 128, 77); border-radius: 8px; }
*[variant="glassBar"] { background: rgba(255, 255, 255, 77); }
QTextBrowser[variant="transparentText"] { background: transparent; border: none; }
QPushButton[variant="chip"] { color: @text; background: transparent; border: 1px solid @divider;
    border-radius: 14px; padding: 5px 12px; min-height: 18px; font-weight: 500; }
QPushButton[variant="chip"]:hover { background: @hoverTint; }
QPushButton[variant="chip"]:checked { background: @selectTint; border-color: @focus; }
QPushButton[variant="chip"]:disabled { color: @disabledText; background: transparent; }
QPushButton[variant="outlined"] { color: @link; background: transparent; border: 1px solid @focus;
    border-radius: 8px; padding: 6px 12px; }
QPushButton[variant="outlined"]:hover { background: @hoverTint; }
QPushButton[variant="outlinedDanger"] { color: @error; background: transparent; border: 1px solid @error;
    border-radius: 8px; padding: 6px 12px; }
QPushButton[variant="outlinedDanger"]:hover { background: @errorTint; }
QPushButton[variant="outlined"]:disabled, QPushButton[variant="outlinedDanger"]:disabled {
    color: @disabledText; border-color: @disabledFill; background: transparent; }
QPushButton[variant="danger"] { color: @error; background: transparent; padding: 0 8px; min-width: 48px;
    min-height: 36px; font-weight: 500; }
QPushButton[variant="danger"]:hover, QPushButton[variant="danger"]:focus { background: @errorTint; }
QPushButton[variant="successFilled"], QPushButton[variant="infoFilled"] { color: white; border: none;
    border-radius: 12px; padding: 10px; }
QPushButton[variant="successFilled"] { background: @greenFill; }
QPushButton[variant="successFilled"]:hover { background: @greenHover; }
QPushButton[variant="infoFilled"] { color: @onPrimary; background: @primary; }
QPushButton[variant="infoFilled"]:hover { background: @primaryHover; }
QPushButton[variant="successFilled"]:disabled, QPushButton[variant="infoFilled"]:disabled {
    color: @disabledText; background: @disabledFill; }
QPushButton[variant="glassy"] { color: @text; background: @hoverTint; border: 1px solid @pressTint;
    border-radius: 16px; padding: 8px; font-weight: 500; }
QPushButton[variant="glassy"]:hover { background: @pressTint; }
QLabel[variant="success"] { color: @success; background: transparent; }
QLabel[variant="error"] { color: @error; background: transparent; }
QLabel[variant="warning"] { color: @warning; background: transparent; }
QLabel[variant="primary"] { color: @link; background: transparent; }
QLabel[variant="successBox"] { color: @success; background: @successTint; border: 1px solid @success;
    border-radius: 8px; padding: 8px; }
QLabel[variant="errorBox"] { color: @error; background: @errorTint; border: 1px solid @error;
    border-radius: 8px; padding: 8px; }
QToolButton[variant="fab"] { background: @primary; border: none; border-radius: 28px; }
QToolButton[variant="fab"]:hover { background: @primaryHover; }
QToolButton[variant="fab"]:pressed { background: @primaryDark; }
QToolButton[variant="fabMini"] { background: rgba(255, 255, 255, 217); border: 1px solid @fabOutline;
    border-radius: 28px; }
QToolButton[variant="fabMini"]:hover { background: rgba(255, 255, 255, 242); }
QLabel[variant="tag"] { background: @card; color: @text; border-radius: 6px; padding: 5px 10px;
    font-weight: 600; }
QListWidget[variant="suggestions"] { background: @surface; border: 1px solid @divider; border-radius: 8px;
    padding: 4px; }
QListWidget[variant="suggestions"]::item { color: @text; padding: 8px 10px; border-radius: 6px; }
QListWidget[variant="suggestions"]::item:selected, QListWidget[variant="suggestions"]::item:hover {
    background: @suggestionTint; color: @text; }
QListWidget[variant="suggestions"]::item:disabled { color: @secondaryText; }
*[variant="appBarButtons"] QToolButton { border: none; border-radius: 24px; background: transparent;
    color: @onPrimary; padding: 0; }
*[variant="appBarButtons"] QToolButton:hover { background: @onPrimaryHover; }
*[variant="appBarButtons"] QToolButton:pressed { background: @onPrimaryPress; }
*[variant="onPrimaryPanel"] QLabel, *[variant="onPrimaryPanel"] QCheckBox,
*[variant="onPrimaryPanel"] QRadioButton, *[variant="onPrimaryPanel"] QToolButton { color: @onPrimary; }
QLabel[variant="onDarkSecondary"] { color: rgba(255, 255, 255, 204); background: transparent; }
QFrame[variant="amberRing"] { border: 2px solid #FFC107; border-radius: 20px; }
QLabel[variant="darkPanelTitle"] { color: rgba(255, 255, 255, 230); background: transparent;
    font-size: @titlepx; font-weight: bold; }
QListWidget[variant="darkPanelList"] { background: transparent; border: none; outline: none;
    color: rgba(255, 255, 255, 204); font-size: @bodyLargepx; }
QListWidget[variant="darkPanelList"]::item { padding: 16px 20px; border: none; border-radius: 12px;
    color: rgba(255, 255, 255, 204); }
QListWidget[variant="darkPanelList"]::item:hover { background: rgba(255, 255, 255, 20); }
QListWidget[variant="darkPanelList"]::item:selected, QListWidget[variant="darkPanelList"]::item:pressed {
    background: rgba(255, 255, 255, 41); color: rgba(255, 255, 255, 204); }
QPushButton[variant="dangerFilled"] { color: white; background: @errorFill; padding: 0 16px; min-height: 36px;
    font-weight: 500; }
QPushButton[variant="dangerFilled"]:hover { background: @errorHover; }
QPushButton[variant="onDarkOutlined"] { color: white; background: transparent;
    border: 1px solid rgba(255, 255, 255, 77); padding: 0 16px; min-height: 34px; font-weight: 500; }
QPushButton[variant="onDarkOutlined"]:hover { background: rgba(255, 255, 255, 26); }
QLabel[variant="badge"] { background: rgba(255, 255, 255, 26); border-radius: 32px; }
QLabel[variant="badgeDanger"] { background: @errorBadge; border-radius: 32px; }
QPushButton[variant="severityContraindicated"], QPushButton[variant="severitySerious"],
QPushButton[variant="severityMonitor"], QPushButton[variant="severityMinor"],
QPushButton[variant="severityOther"], QPushButton[variant="severityAll"],
QPushButton[variant="severityAllOff"] { color: white; border: none; border-radius: 16px; padding: 6px 14px;
    font-weight: bold; }
QPushButton[variant="severityContraindicated"] { background: @redFill; }
QPushButton[variant="severityContraindicated"]:hover { background: @redHover; }
QPushButton[variant="severityContraindicated"][selected="true"] { border: 2px solid #FF978F; }
QPushButton[variant="severitySerious"] { background: @orangeFill; }
QPushButton[variant="severitySerious"]:hover { background: @orangeHover; }
QPushButton[variant="severitySerious"][selected="true"] { border: 2px solid #FFC166; }
QPushButton[variant="severityMonitor"] { background: @darkYellowFill; }
QPushButton[variant="severityMonitor"]:hover { background: @darkYellowHover; }
QPushButton[variant="severityMonitor"][selected="true"] { border: 2px solid #D6C108; }
QPushButton[variant="severityMinor"] { background: @greenFill; }
QPushButton[variant="severityMinor"]:hover { background: @greenHover; }
QPushButton[variant="severityMinor"][selected="true"] { border: 2px solid #6AF570; }
QPushButton[variant="severityOther"], QPushButton[variant="severityAllOff"] { background: @greyFill; }
QPushButton[variant="severityOther"]:hover, QPushButton[variant="severityAllOff"]:hover { background: @greyHover; }
QPushButton[variant="severityOther"][selected="true"] { border: 2px solid #DDDDDD; }
QPushButton[variant="severityAll"] { color: @onPrimary; background: @primary; }
QPushButton[variant="severityAll"]:hover { background: @primaryHover; }
QPushButton[variant="severityAll"][selected="true"] { border: 2px solid @primaryDark; }
*[variant="viewerBackdrop"] { background: #2B2B2E; border: none; }
QFrame[variant="viewerControls"] { background: rgba(0, 0, 0, 179); border: none; border-radius: 12px; }
)");
    sheet.replace(QStringLiteral("@bodyLarge"), QString::number(TextSize::bodyLarge));
    sheet.replace(QStringLiteral("@titleSmall"), QString::number(TextSize::titleSmall));
    sheet.replace(QStringLiteral("@title"), QString::number(TextSize::title));
    sheet.replace(QStringLiteral("@radius"), QString::number(Radius::medium));
    const QColor fg = text;
    // On dark surfaces the light shade of the primary shows up; the primary itself sinks in.
    const QColor tint = dark ? primaryLight : primary;
    const QList<std::pair<QString, QColor>> colors = {
        // Longer names first: "@primaryHover" must not be eaten by "@primary".
        {QStringLiteral("@primaryHover"), mix(primary, onPrimary, 0.12)},
        {QStringLiteral("@successTint"), QColor(success.red(), success.green(), success.blue(), 0x1A)},
        {QStringLiteral("@errorTint"), QColor(error.red(), error.green(), error.blue(), 0x1A)},
        {QStringLiteral("@errorBadge"), QColor(error.red(), error.green(), error.blue(), 0x33)},
        {QStringLiteral("@errorHover"), fillUnderWhite(error).darker(115)},
        {QStringLiteral("@errorFill"), fillUnderWhite(error)},
        {QStringLiteral("@redFill"), fillUnderWhite(Named::red)},
        {QStringLiteral("@redHover"), fillUnderWhite(Named::red).darker(110)},
        {QStringLiteral("@orangeFill"), fillUnderWhite(Named::orange)},
        {QStringLiteral("@orangeHover"), fillUnderWhite(Named::orange).darker(110)},
        {QStringLiteral("@darkYellowFill"), fillUnderWhite(Named::darkYellow)},
        {QStringLiteral("@darkYellowHover"), fillUnderWhite(Named::darkYellow).darker(110)},
        {QStringLiteral("@greenFill"), fillUnderWhite(Named::green)},
        {QStringLiteral("@greenHover"), fillUnderWhite(Named::green).darker(110)},
        {QStringLiteral("@greyFill"), fillUnderWhite(Named::grey)},
        {QStringLiteral("@greyHover"), fillUnderWhite(Named::grey).darker(110)},
        {QStringLiteral("@success"), success},
        {QStringLiteral("@error"), error},
        {QStringLiteral("@warning"), warning},
        {QStringLiteral("@primaryDark"), primaryDark},
        {QStringLiteral("@primary"), primary},
        {QStringLiteral("@focus"), focusTint(*this, 2.0)},
        {QStringLiteral("@onPrimaryHover"), QColor(onPrimary.red(), onPrimary.green(), onPrimary.blue(), 30)},
        {QStringLiteral("@onPrimaryPress"), QColor(onPrimary.red(), onPrimary.green(), onPrimary.blue(), 60)},
        {QStringLiteral("@onPrimary"), onPrimary},
        {QStringLiteral("@fabOutline"), dark ? QColor(255, 255, 255, 0x4D) : QColor(0, 0, 0, 0x2E)},
        {QStringLiteral("@suggestionTint"),
         QColor(tint.red(), tint.green(), tint.blue(), dark ? 0x33 : 0x24)},
        {QStringLiteral("@secondaryText"), secondaryText},
        {QStringLiteral("@text"), fg},
        {QStringLiteral("@surface"), surface},
        {QStringLiteral("@card"), card},
        {QStringLiteral("@divider"), divider},
        {QStringLiteral("@outlineHover"), QColor(fg.red(), fg.green(), fg.blue(), 0x99)},
        {QStringLiteral("@outline"), QColor(fg.red(), fg.green(), fg.blue(), 0x40)},
        {QStringLiteral("@link"), palette().color(QPalette::Link)},
        {QStringLiteral("@hoverTint"), QColor(tint.red(), tint.green(), tint.blue(), 0x1A)},
        {QStringLiteral("@pressTint"), QColor(tint.red(), tint.green(), tint.blue(), 0x33)},
        {QStringLiteral("@selectTint"), QColor(tint.red(), tint.green(), tint.blue(), 0x38)},
        {QStringLiteral("@disabledText"), QColor(fg.red(), fg.green(), fg.blue(), 0x61)},
        {QStringLiteral("@disabledFill"), QColor(fg.red(), fg.green(), fg.blue(), 0x1F)},
        {QStringLiteral("@scrollHover"), QColor(fg.red(), fg.green(), fg.blue(), 0x80)},
        {QStringLiteral("@scrollHandle"), QColor(fg.red(), fg.green(), fg.blue(), 0x4D)},
        {QStringLiteral("@tipBase"), palette().color(QPalette::ToolTipBase)},
        {QStringLiteral("@tipText"), palette().color(QPalette::ToolTipText)},
        {QStringLiteral("@inkHover"), QColor(fg.red(), fg.green(), fg.blue(), 20)},
        {QStringLiteral("@inkPress"), QColor(fg.red(), fg.green(), fg.blue(), 41)},
    };
    for (const auto& [key, color] : colors)
        sheet.replace(key, css(color));
    return sheet;
}

const Theme& Theme::current() {
    return currentStorage();
}

void Theme::setCurrent(const Theme& theme) {
    currentStorage() = theme;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new ThemeStyle(fusion));
    QApplication::setPalette(theme.palette());
    app->setStyleSheet(theme.styleSheet());
    installPlainTextLabels();
    installFocusRing();
}

double contrastRatio(const QColor& a, const QColor& b) {
    return contrast(a, b);
}

QColor readableOn(const QColor& named, const QColor& background) {
    const QColor below = background.alpha() < 255 ? over(background, Qt::white) : background;
    const QColor c = named.alpha() < 255 ? over(named, below) : named;
    // Towards whichever end reads better on the background; mixing with black or white keeps the hue.
    const bool darken = contrast(Qt::black, below) >= contrast(Qt::white, below);
    return stepTowards(c, darken ? QColor(Qt::black) : QColor(Qt::white),
                       [&](const QColor& s) { return contrast(s, below) >= kReadableContrast; });
}

QColor readableTint(const QColor& tint, const QColor& background, bool darkTheme) {
    (void)darkTheme; // the background tells the direction
    return readableOn(tint, background);
}

QColor fillUnderWhite(const QColor& named) {
    return stepTowards(named, Qt::black,
                       [](const QColor& s) { return contrast(Qt::white, s) >= kReadableContrast; });
}

QColor Theme::readable(const QColor& named) const {
    QColor c = named;
    // Twice round: a shade made for one of the three may need one more step on another.
    for (int round = 0; round < 2; ++round)
        for (const QColor& ground : {background, surface, card})
            c = readableOn(c, ground.alpha() < 255 ? over(ground, background) : ground);
    return c;
}

QColor Theme::link() const {
    return readable(dark ? primaryLight : primaryDark);
}

QColor Theme::darkCard() const {
    const QColor start = dark ? (card.isValid() ? card : surface).lighter(135) : primaryDark;
    // Deep enough for white and yellow-700 text, and for the green price chip to stand out on it.
    return stepTowards(start, Qt::black, [](const QColor& c) {
        return contrast(Qt::white, c) >= kReadableContrast &&
               contrast(Named::yellow700, c) >= kReadableContrast && contrast(Named::priceGreen, c) >= 1.5;
    });
}

QColor Theme::darkGlass() const {
    // A white page under the scrim (black 54 %), under black at 85 %, under the frost's white at 10 %.
    return QColor(0x2A, 0x2A, 0x2A);
}

QList<Theme::TextPair> Theme::textPairs() const {
    QList<TextPair> pairs;
    const QList<std::pair<QString, QColor>> page = {
        {QStringLiteral("background"), background},
        {QStringLiteral("surface"), surface},
        {QStringLiteral("card"), card.alpha() < 255 ? over(card, background) : card}};
    const QList<std::pair<QString, QColor>> onPage = {
        {QStringLiteral("text"), text},
        {QStringLiteral("secondary text"), secondaryText},
        {QStringLiteral("link and text button"), link()},
        {QStringLiteral("error"), error},
        {QStringLiteral("success"), success},
        {QStringLiteral("warning"), warning},
        {QStringLiteral("yellow 700 (headwords, amber labels)"), readable(Named::yellow700)},
        {QStringLiteral("severity contraindicated"), readable(Named::red)},
        {QStringLiteral("severity serious"), readable(Named::orange)},
        {QStringLiteral("severity monitor"), readable(Named::darkYellow)},
        {QStringLiteral("severity minor"), readable(Named::green)},
        {QStringLiteral("severity other"), readable(Named::grey)},
    };
    for (const auto& [name, colour] : onPage)
        for (const auto& [groundName, ground] : page)
            pairs.append({name + QStringLiteral(" on ") + groundName, colour, ground});
    const QColor white(Qt::white);
    pairs.append({QStringLiteral("on primary (app bars, filled buttons, the All chip)"), onPrimary, primary});
    pairs.append({QStringLiteral("white on the dark card"), white, darkCard()});
    pairs.append({QStringLiteral("yellow 700 on the dark card"), Named::yellow700, darkCard()});
    pairs.append({QStringLiteral("white on the price chip"), white, Named::priceGreen});
    pairs.append({QStringLiteral("white on dark glass"), white, darkGlass()});
    for (const QColor& named : {Named::yellow700, Named::yellow, white})
        pairs.append({QStringLiteral("%1 on the dark box").arg(named.name()), named, Named::darkBox});
    for (const QColor& named :
         {Named::red, Named::orange, Named::darkYellow, Named::green, Named::grey, error})
        pairs.append({QStringLiteral("white on a %1 fill").arg(named.name()), white, fillUnderWhite(named)});
    pairs.append({QStringLiteral("tool tip"), palette().color(QPalette::ToolTipText),
                  palette().color(QPalette::ToolTipBase)});
    return pairs;
}

} // namespace tolvanex
