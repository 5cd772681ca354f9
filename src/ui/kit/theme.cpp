/*
 * Turns a JSON theme description into a complete Theme and puts it on the application as style,
 * palette and style sheet. fromJson reads the colours it is given, derives or defaults the rest,
 * and steps error, success and warning until they read on the page. setCurrent stores the result
 * in one static Theme, which current() returns and ThemeStyle paints from, then builds the palette
 * and fills the sheet's @{name} placeholders from styleSizes() and styleRoles(). Blending and
 * contrast helpers near the top serve all of this, and textPairs lists inks with their grounds
 * using the same helpers.
 */
#include "ui/kit/theme.h"

#include "tolvanex/defaulttheme.h"
#include "ui/kit/focusring.h"
#include "ui/kit/glassmenu.h"
#include "ui/kit/plaintext.h"
#include "ui/kit/style.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <optional>

namespace tolvanex {

namespace {

// t runs from 0 (all a) to 1 (all b). Each channel, alpha included, moves on a straight line, so
// mixing two opaque colours gives an opaque one.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// The relative luminance of WCAG, from 0 for black to 1 for white. Each channel is made linear
// before the weighted sum. Alpha is ignored, so a translucent colour has to be flattened first, as
// contrast() does.
double luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Black or white, whichever has the higher contrast ratio on the given colour.
QColor blackOrWhiteOn(const QColor& c) {
    // The two ratios are equal at a luminance of about 0.18; above it black wins. The test uses
    // full black, but the black returned is at 0xDE (87 %) and reads a little weaker than
    // measured, so fromJson checks the result again.
    const double l = luminance(c);
    const double onWhite = 1.05 / (l + 0.05);
    const double onBlack = (l + 0.05) / 0.05;
    return onBlack > onWhite ? QColor(0, 0, 0, 0xDE) : QColor(Qt::white);
}

// A missing key and an explicit null both give nullopt, so the caller chooses the default. A value
// of another type, or one that parseColor rejects, throws, so a mistyped colour is reported by its
// key and not hidden by the default.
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

// Needs t.dark to be set already, because it picks between two defaults: a theme without "card"
// gets #FFFFFF when light and #2A2A2A when dark.
void setNeutrals(Theme& t, const Json& d) {
    auto pick = [&d](const char* key, QRgb light, QRgb dark, bool isDark) {
        return colorMember(d, key).value_or(QColor::fromRgba(isDark ? dark : light));
    };
    // The three grounds must be set before the readable() calls at the end, which measure error,
    // success and warning against them.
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
    // The caller sets the bar: the indicators ask for 3.0, the sheet's focus role for 2.0. The
    // fallback is the colour that link() works out.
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
        // Read from the Active group even for a disabled control, because the fading is done here
        // by alpha; the Disabled group's text is already dimmed and would fade twice.
        const QColor fg = option->palette.color(QPalette::Active, QPalette::Text);
        const bool on = option->state & State_On;
        QColor ring = on ? focusTint(t, 3.0) : QColor(fg.red(), fg.green(), fg.blue(), 0x99);
        // Comes after the choice above, so a disabled control loses the focus tint even when it is
        // chosen and shows the text colour at 0x61, 38 %.
        if (!(option->state & State_Enabled))
            ring = QColor(fg.red(), fg.green(), fg.blue(), 0x61);
        // The largest centred square, less 1 px on each side: an 18 px indicator gives a box of
        // 16. The shapes are pulled in by 1 px more to leave room for the pen, which straddles the
        // outline.
        const qreal side = std::min(option->rect.width(), option->rect.height()) - 2.0;
        const QRectF box(option->rect.x() + (option->rect.width() - side) / 2.0,
                         option->rect.y() + (option->rect.height() - side) / 2.0, side, side);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ring, Stroke::focus));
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
            painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), Radius::bar, Radius::bar);
            if (on) {
                // The tick in whichever of black and white reads on the fill.
                painter->setPen(
                    QPen(contrast(ring, Qt::white) >= contrast(ring, Qt::black) ? Qt::white : Qt::black, 2,
                         Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                const QPointF o = box.topLeft();
                // The points are fractions of the side, so the tick scales with the box: for 16 px
                // they lie at about (4, 8.3), (6.9, 11.2) and (12.2, 5.3) from its corner.
                painter->drawPolyline(QPolygonF{o + QPointF(side * 0.25, side * 0.52),
                                                o + QPointF(side * 0.43, side * 0.7),
                                                o + QPointF(side * 0.76, side * 0.33)});
            }
        }
        painter->restore();
    }
};

// The tint under a danger button that is hovered or has the focus (the sheet's errorTint).
QColor dangerTintOf(const QColor& error) {
    return QColor(error.red(), error.green(), error.blue(), 0x1A);
}

// A translucent colour flattened onto its background: palette roles look wrong when see-through.
QColor over(const QColor& top, const QColor& bottom) {
    // The top colour's alpha is the mixing share, and its hue enters the mix as opaque, so the
    // result is opaque whenever the bottom is. Black at 0xDE over white gives #212121: 255 × (1 −
    // 222/255) = 33.
    return mix(bottom, QColor(top.red(), top.green(), top.blue()), top.alphaF());
}

double contrast(const QColor& a, const QColor& b) {
    // Text over a translucent colour, or translucent text: what the eye sees is the colour laid on.
    const QColor below = b.alpha() < 255 ? over(b, Qt::white) : b;
    // a is the ink and b the ground, so the order of the arguments matters once one is
    // translucent. The result runs from 1 (equal luminance) to 21 (black on white, 1.05 / 0.05).
    const QColor top = a.alpha() < 255 ? over(a, below) : a;
    const double la = luminance(top), lb = luminance(below);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// c mixed towards target in small steps until done(c) holds (or target is reached).
template <typename Done> QColor stepTowards(const QColor& c, const QColor& target, Done done) {
    // done is asked before the first mix, so a colour that already passes comes back unchanged.
    // Each shade is mixed afresh from c, 1/40 (2.5 %) further each time, which keeps the steps
    // even. Step 40 gives target itself, and that is returned without another test.
    QColor shade = c;
    for (int step = 1; step <= 40 && !done(shade); ++step)
        shade = mix(c, target, step / 40.0);
    return shade;
}

Theme& currentStorage() {
    // Built on first use. setCurrent assigns over it in place, so references handed out by
    // current() stay valid but show the new colours after a change; code that needs the old ones
    // has to copy them.
    static Theme theme = Theme::defaultTheme();
    return theme;
}

} // namespace

QColor Theme::parseColor(const QString& text) {
    // Just "#RRGGBB" (7 characters) and "#AARRGGBB" (9) are taken. Colour names and the short
    // "#RGB" give an invalid QColor, which colorMember turns into an error.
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
        // Each digit shifts the earlier ones up by four bits, and eight digits fill the 32 bits
        // exactly: "#FF2196F3" ends as alpha FF, red 21, green 96, blue F3. With six digits the
        // alpha is set to FF below.
        value = value << 4 | uint(digit);
    }
    return text.size() == 7 ? QColor::fromRgb(0xFF000000u | value) : QColor::fromRgba(value);
}

// Throws JsonError on bad input. The order follows what depends on what: brightness first, since
// setNeutrals picks defaults by it, and primary before the shades derived from it. Primary is the
// one key without a default.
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
    // Shades left out are worked from the primary. A channel of 33 becomes 33 + 222 × 0.55, about
    // 155, in the light shade and 33 × 0.75, about 25, in the dark one.
    t.primaryLight = colorMember(d, "primaryLight").value_or(mix(t.primary, Qt::white, 0.55));
    t.primaryDark = colorMember(d, "primaryDark").value_or(mix(t.primary, Qt::black, 0.25));
    t.accent = colorMember(d, "accent").value_or(t.primary);
    // The loop below changes this colour only while it still fails. Its last candidate, full
    // black, is taken without another test: the ratios of white and black on an opaque colour
    // multiply to 21, so one of them is always at least 4.58.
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
    // A path without the resource prefix gets it, so "a.json" and ":/a.json" read the same file.
    // The error below keeps the path as the caller gave it.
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
    // Text colours may be translucent (the light default is black at 87 %), so each is flattened
    // onto the ground it is drawn on: Text on the surface, WindowText on the window, ButtonText on
    // the button.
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
    // this-> is needed, since the new variable already hides the method inside its own
    // initialiser.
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
    // setColor without a group fills all three groups, so the Disabled and Inactive exceptions
    // have to follow the plain calls; set earlier, they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, mix(base, primary, 0.4));
    p.setColor(QPalette::Inactive, QPalette::Highlight, primary);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, onPrimary);
    return p;
}

namespace {

// Alpha is written on QColor's scale of 0 to 255, not the web's 0 to 1: an alpha of 0x1A comes out
// as 26.
QString css(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QColor withAlphaOf(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// A section heading on the always-dark box, in a named hue: the shade of it that reads there.
QColor sectionHeading(const QColor& named) {
    return readableOn(named, Named::darkBox);
}

} // namespace

QColor Theme::errorOnTint() const {
    const QColor cardGround = card.alpha() < 255 ? over(card, background) : card;
    QColor ink = error;
    // Each round starts from the ink the last one left. The tint stays that of the plain error
    // colour, because that is what the sheet's errorTint role paints under the text.
    for (const QColor& ground : {surface, background, cardGround})
        ink = readableOn(ink, over(dangerTintOf(error), ground));
    return ink;
}

// The names are those between @{ and } in application.qss. Renaming one here without the sheet
// leaves its placeholder standing as text.
QList<std::pair<QString, QColor>> Theme::styleRoles() const {
    // May be translucent itself. Roles such as outline take only its red, green and blue and set
    // their own alpha, so outline is at 0x40 (25 %) whatever alpha the text has.
    const QColor fg = text;
    // On dark surfaces the light shade of the primary shows up; the primary itself sinks in.
    const QColor tint = dark ? primaryLight : primary;
    // Translucent values are kept as they are, unlike the text colours in palette(), since the
    // sheet paints them over what lies below. The hover shades of the white-text fills come from
    // the finished fill: darker(110) divides its brightness by 1.1, so white reads no worse on
    // them.
    return {
        {QStringLiteral("primaryHover"), mix(primary, onPrimary, 0.12)},
        {QStringLiteral("successTint"), QColor(success.red(), success.green(), success.blue(), 0x1A)},
        {QStringLiteral("errorTint"), dangerTintOf(error)},
        {QStringLiteral("errorOnTint"), errorOnTint()},
        {QStringLiteral("errorBadge"), QColor(error.red(), error.green(), error.blue(), 0x33)},
        {QStringLiteral("errorHover"), fillUnderWhite(error).darker(115)},
        {QStringLiteral("errorFill"), fillUnderWhite(error)},
        {QStringLiteral("severityContraindicatedFill"), fillUnderWhite(Severity::contraindicated)},
        {QStringLiteral("severityContraindicatedHover"),
         fillUnderWhite(Severity::contraindicated).darker(110)},
        {QStringLiteral("severitySeriousFill"), fillUnderWhite(Severity::serious)},
        {QStringLiteral("severitySeriousHover"), fillUnderWhite(Severity::serious).darker(110)},
        {QStringLiteral("severityMonitorFill"), fillUnderWhite(Severity::monitor)},
        {QStringLiteral("severityMonitorHover"), fillUnderWhite(Severity::monitor).darker(110)},
        {QStringLiteral("severityMinorFill"), fillUnderWhite(Severity::minor)},
        {QStringLiteral("severityMinorHover"), fillUnderWhite(Severity::minor).darker(110)},
        {QStringLiteral("severityOtherFill"), fillUnderWhite(Severity::other)},
        {QStringLiteral("severityOtherHover"), fillUnderWhite(Severity::other).darker(110)},
        {QStringLiteral("greenFill"), fillUnderWhite(Named::green)},
        {QStringLiteral("greenHover"), fillUnderWhite(Named::green).darker(110)},
        {QStringLiteral("success"), success},
        {QStringLiteral("error"), error},
        {QStringLiteral("warning"), warning},
        {QStringLiteral("primaryDark"), primaryDark},
        {QStringLiteral("primary"), primary},
        {QStringLiteral("focus"), focusTint(*this, 2.0)},
        {QStringLiteral("onPrimaryHover"), QColor(onPrimary.red(), onPrimary.green(), onPrimary.blue(), 30)},
        {QStringLiteral("onPrimaryPress"), QColor(onPrimary.red(), onPrimary.green(), onPrimary.blue(), 60)},
        {QStringLiteral("onPrimary"), onPrimary},
        {QStringLiteral("fabOutline"), dark ? QColor(255, 255, 255, 0x4D) : QColor(0, 0, 0, 0x2E)},
        {QStringLiteral("suggestionTint"), QColor(tint.red(), tint.green(), tint.blue(), dark ? 0x33 : 0x24)},
        {QStringLiteral("secondaryText"), secondaryText},
        {QStringLiteral("text"), fg},
        {QStringLiteral("surface"), surface},
        {QStringLiteral("card"), card},
        {QStringLiteral("divider"), divider},
        {QStringLiteral("outlineHover"), QColor(fg.red(), fg.green(), fg.blue(), 0x99)},
        {QStringLiteral("outline"), QColor(fg.red(), fg.green(), fg.blue(), 0x40)},
        {QStringLiteral("link"), palette().color(QPalette::Link)},
        {QStringLiteral("hoverTint"), QColor(tint.red(), tint.green(), tint.blue(), 0x1A)},
        {QStringLiteral("pressTint"), QColor(tint.red(), tint.green(), tint.blue(), 0x33)},
        {QStringLiteral("selectTint"), QColor(tint.red(), tint.green(), tint.blue(), 0x38)},
        {QStringLiteral("disabledText"), QColor(fg.red(), fg.green(), fg.blue(), 0x61)},
        {QStringLiteral("disabledFill"), QColor(fg.red(), fg.green(), fg.blue(), 0x1F)},
        {QStringLiteral("scrollHover"), QColor(fg.red(), fg.green(), fg.blue(), 0x80)},
        {QStringLiteral("scrollHandle"), QColor(fg.red(), fg.green(), fg.blue(), 0x4D)},
        {QStringLiteral("tipBase"), palette().color(QPalette::ToolTipBase)},
        {QStringLiteral("tipText"), palette().color(QPalette::ToolTipText)},
        {QStringLiteral("inkHover"), QColor(fg.red(), fg.green(), fg.blue(), 20)},
        {QStringLiteral("inkPress"), QColor(fg.red(), fg.green(), fg.blue(), 41)},
        // The same in every theme.
        {QStringLiteral("onDark"), OnDark::text},
        {QStringLiteral("onDarkTitle"), OnDark::title},
        {QStringLiteral("onDarkSecondary"), OnDark::secondary},
        {QStringLiteral("onDarkOutline"), OnDark::outline},
        {QStringLiteral("onDarkHover"), OnDark::hover},
        {QStringLiteral("onDarkRowHover"), OnDark::rowHover},
        {QStringLiteral("onDarkPressed"), OnDark::pressed},
        {QStringLiteral("darkBox"), Named::darkBox},
        {QStringLiteral("amber"), Named::yellow700},
        {QStringLiteral("amberSoft"), withAlphaOf(Named::yellow700, 128)},
        {QStringLiteral("amberRing"), Named::amber},
        {QStringLiteral("sectionOrange"), sectionHeading(Named::orange)},
        {QStringLiteral("sectionRed"), sectionHeading(Named::red)},
        {QStringLiteral("sectionPurple"), sectionHeading(Named::purple300)},
        {QStringLiteral("severityContraindicatedRing"), Severity::contraindicatedRing},
        {QStringLiteral("severitySeriousRing"), Severity::seriousRing},
        {QStringLiteral("severityMonitorRing"), Severity::monitorRing},
        {QStringLiteral("severityMinorRing"), Severity::minorRing},
        {QStringLiteral("severityOtherRing"), Severity::otherRing},
        {QStringLiteral("lightButton"), Named::lightButton},
        {QStringLiteral("lightButtonHover"), Named::lightButtonHover},
        {QStringLiteral("outlineGrey"), Named::outlineGrey},
        {QStringLiteral("viewerBackdrop"), Named::viewerBackdrop},
        {QStringLiteral("viewerControls"), Named::viewerControls},
    };
}

// Drops comments and needless blanks in one pass and keeps the blanks that carry meaning. "QLabel
// , QMenu { color : red ; }" becomes "QLabel,QMenu{color:red;}", while "margin: 0 4px" keeps the
// blank between its two values.
QString compactStyleSheet(const QString& source) {
    QString out;
    out.reserve(source.size());
    // Tells a colon in a declaration from one in a selector. Outside braces the blank before a
    // colon counts: "QWidget :hover" speaks of a descendant, "QWidget:hover" of the widget itself.
    int depth = 0;
    bool blank = false;    // a run of blanks was skipped since the last piece written
    bool afterMark = true; // the last piece written was punctuation (or there is none)
    const auto isMark = [&depth](QChar c) {
        return c == u'{' || c == u'}' || c == u';' || c == u',' || (c == u':' && depth > 0);
    };
    const auto write = [&](QStringView piece, bool mark) {
        // A skipped run is written as one blank, and only between two pieces that are not
        // punctuation. Blanks at the end of the sheet are never written, as no piece follows them.
        if (blank && !afterMark && !mark)
            out += u' ';
        blank = false;
        out += piece;
        afterMark = mark;
    };
    const QStringView text(source);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        qsizetype last = i; // the piece's last character
        if (c == u'/' && text.mid(i + 1).startsWith(u'*')) {
            const qsizetype end = text.indexOf(u"*/", i + 2);
            // Stops on the closing slash, which the loop's ++i then passes; an unclosed comment
            // swallows the rest. The comment counts as a blank, so the words on either side of it
            // do not run together.
            i = end < 0 ? text.size() : end + 1;
            blank = true;
            continue;
        }
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        // Quoted text goes through untouched, blanks and braces included. A placeholder is taken
        // whole as well, so its braces do not change depth or count as punctuation, and "solid
        // @{outline}" keeps its blank.
        if (c == u'"' || c == u'\'')
            last = text.indexOf(c, i + 1);
        else if (c == u'@' && text.mid(i + 1).startsWith(u'{'))
            last = text.indexOf(u'}', i);
        if (last < 0)
            last = text.size() - 1;
        if (last > i) { // a quoted text or a placeholder, as written; a value, not punctuation
            write(text.mid(i, last - i + 1), false);
            i = last;
            continue;
        }
        const bool mark = isMark(c);
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            depth = std::max(0, depth - 1);
        write(text.mid(i, 1), mark);
    }
    return out;
}

QString Theme::styleSheet() const {
    // Read and compacted once, with the placeholders left in, so every later theme is filled in
    // from the same text. If the resource cannot be opened, the empty sheet is kept too and there
    // is no second try.
    static const QString source = [] {
        QFile file(QStringLiteral(":/style/application.qss"));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("The application style sheet is missing from the resources");
            return QString();
        }
        return compactStyleSheet(QString::fromUtf8(file.readAll()));
    }();
    QHash<QString, QString> values;
    for (const auto& [name, size] : styleSizes())
        values.insert(name, QString::number(size));
    for (const auto& [role, colour] : styleRoles())
        values.insert(role, css(colour));
    // One pass over the placeholders; a name without a role stays as it is written (the theme test
    // looks for any that is left).
    QString sheet;
    sheet.reserve(source.size() + source.size() / 4);
    const QStringView text(source);
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u"@{"); at >= 0; at = text.indexOf(u"@{", from)) {
        const qsizetype end = text.indexOf(u'}', at + 2);
        if (end < 0)
            break;
        sheet += text.mid(from, at - from);
        // Leaves out the "@{" and the brace: with the mark at 10 and the brace at 16, the name is
        // the 4 characters from 12.
        const auto it = values.constFind(text.mid(at + 2, end - at - 2).toString());
        sheet += it != values.constEnd() ? *it : text.mid(at, end + 1 - at);
        // The search goes on behind the placeholder in the source, so a value put in is not
        // scanned again.
        from = end + 1;
    }
    sheet += text.mid(from);
    return sheet;
}

Theme Theme::defaultTheme() {
    static const Theme theme = Theme::fromJson(Json::parse(defaulttheme::json));
    return theme;
}

const Theme& Theme::current() {
    return currentStorage();
}

void Theme::setCurrent(const Theme& theme) {
    // Stored first, even when there is no QApplication to restyle. ThemeStyle asks current() while
    // painting, so the colours have to be in place before the new style is set.
    currentStorage() = theme;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // ThemeStyle takes ownership of the Fusion style and QApplication of ThemeStyle, so neither is
    // deleted here. If Fusion cannot be created, the present style stays and the palette and sheet
    // are still applied.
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
    // Both colours are made opaque first, the background over white and then the ink over that.
    const QColor below = background.alpha() < 255 ? over(background, Qt::white) : background;
    const QColor c = named.alpha() < 255 ? over(named, below) : named;
    // Towards whichever end reads better on the background; mixing with black or white keeps the hue.
    const bool darken = contrast(Qt::black, below) >= contrast(Qt::white, below);
    // A colour that reads already is not moved. Otherwise the walk can go as far as pure black or
    // white, the better of which gives at least 4.58:1 on any ground.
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

QColor veilUnderWhite(const QColor& ground, const QColor& above) {
    // A little above the bar, so that a pixel rounded on the way to the screen still reads.
    constexpr double margin = 1.03;
    // Tries veils from none at all upwards, 3 of 255 (about 1.2 %) at a time, and takes the first
    // that passes, so the ground is darkened no more than needed.
    for (int alpha = 0; alpha < 255; alpha += 3) {
        const QColor veil(0, 0, 0, alpha);
        // Read from the inside out: the veil lies on the ground, the layer above lies on both, and
        // white is measured against the result.
        if (contrast(Qt::white, over(above, over(veil, ground))) >= kReadableContrast * margin)
            return veil;
    }
    return QColor(0, 0, 0, 255);
}

QColor readableOnOwnTint(const QColor& hue, const QColor& ground, int percent) {
    QColor tint = hue;
    // Whole-number arithmetic: 20 percent gives 20 × 255 / 100 = 51.
    tint.setAlpha(percent * 255 / 100);
    return readableOn(hue, over(tint, ground.alpha() < 255 ? over(ground, Qt::white) : ground));
}

QColor laidOn(const QColor& top, const QColor& bottom) {
    return over(top, bottom);
}

QColor Theme::readable(const QColor& named) const {
    // The shade is carried from ground to ground. A translucent surface or card is flattened onto
    // the background, where it is seen, and not onto white as readableOn would do by itself.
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
    // lighter(135) multiplies the brightness by 1.35, taking 42 of 255 (#2A2A2A) to about 57. The
    // surface stands in for a card colour that was never set.
    const QColor start = dark ? (card.isValid() ? card : surface).lighter(135) : primaryDark;
    // Deep enough for white and yellow-700 text, and for the green price chip to stand out on it.
    return stepTowards(start, Qt::black, [](const QColor& c) {
        // All three have to hold at once, and the walk towards black stops at the first shade that
        // meets them.
        return contrast(Qt::white, c) >= kReadableContrast &&
               contrast(Named::yellow700, c) >= kReadableContrast && contrast(Named::priceGreen, c) >= 1.5;
    });
}

QColor Theme::darkGlass() const {
    // A white page under the scrim (black 54 %), under black at 85 %, under the frost's white at 10 %.
    return QColor(0x2A, 0x2A, 0x2A);
}

// Each entry is a name, the ink and its ground. Worked colours come from the same functions the
// style roles call, such as errorOnTint and fillUnderWhite, so the pairs change with them; a new
// combination has to be added by hand.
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
        {QStringLiteral("severity contraindicated"), readable(Severity::contraindicated)},
        {QStringLiteral("severity serious"), readable(Severity::serious)},
        {QStringLiteral("severity monitor"), readable(Severity::monitor)},
        {QStringLiteral("severity minor"), readable(Severity::minor)},
        {QStringLiteral("severity other"), readable(Severity::other)},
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
    pairs.append(
        {QStringLiteral("white on a glass menu tile"), white, GlassMenuBody::lightestTileGround(*this)});
    // The section headings arrive already stepped for this box, but the plain hues do not, so a
    // change to Named::darkBox alters their contrast directly.
    for (const QColor& named : {Named::yellow700, Named::yellow, white, sectionHeading(Named::orange),
                                sectionHeading(Named::red), sectionHeading(Named::purple300)})
        pairs.append({QStringLiteral("%1 on the dark box").arg(named.name()), named, Named::darkBox});
    // A dark panel (FrostedDialog::darkPanel: grey 900 at 95 %) at its lightest, over a white page.
    const QColor darkPanel = over(Named::darkPanel, Qt::white);
    for (const QColor& onDark : {OnDark::title, OnDark::secondary})
        pairs.append({QStringLiteral("white at %1 on a dark panel").arg(onDark.alpha()),
                      over(onDark, darkPanel), darkPanel});
    pairs.append(
        {QStringLiteral("dimmed white on dark glass"), over(OnDark::secondary, darkGlass()), darkGlass()});
    for (const QColor& named : {Severity::contraindicated, Severity::serious, Severity::monitor,
                                Severity::minor, Severity::other, error})
        pairs.append({QStringLiteral("white on a %1 fill").arg(named.name()), white, fillUnderWhite(named)});
    // Chips in a hue of their own on their own fill (the quiz's options), on the card.
    const QColor cardGround = card.alpha() < 255 ? over(card, background) : card;
    for (const QColor& hue : {Named::green600, Named::red600, Named::orange600, Named::blue600,
                              Named::purple600, Named::deepOrange600}) {
        QColor fill = hue;
        // Has to match the 20 passed to readableOnOwnTint below, or the ink would be stepped for
        // another fill than the one listed.
        fill.setAlpha(20 * 255 / 100);
        pairs.append({QStringLiteral("%1 chip on its own fill").arg(hue.name()),
                      readableOnOwnTint(hue, cardGround, 20), over(fill, cardGround)});
    }
    pairs.append({QStringLiteral("white on the browser's current tab"), white, fillUnderWhite(Named::blue)});
    // A question's destructive action (Variant::danger) on the dialog's surface, as it rests and under
    // its hover or focus tint.
    pairs.append({QStringLiteral("destructive action on a dialog"), error, surface});
    pairs.append({QStringLiteral("destructive action, hovered or focused"), errorOnTint(),
                  over(dangerTintOf(error), surface)});
    // This tint is laid on the page background, not on the dialog's surface; errorOnTint steps its
    // ink for both grounds.
    pairs.append({QStringLiteral("error box"), errorOnTint(), over(dangerTintOf(error), background)});
    pairs.append({QStringLiteral("tool tip"), palette().color(QPalette::ToolTipText),
                  palette().color(QPalette::ToolTipBase)});
    return pairs;
}

} // namespace tolvanex
