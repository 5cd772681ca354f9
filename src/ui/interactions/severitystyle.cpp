/*
 * Turns a severity text into its look. The text is first reduced to a level by severityLevel(),
 * and two parallel switches then pick the colour and the chip variant, so a new level needs a case
 * in both. A text of no known level leaves either switch and gets the "other" look.
 */
#include "ui/interactions/severitystyle.h"

#include "core/interactions/interactionchecker.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace tolvanex {

QColor severityColour(const QString& severity) {
    switch (severityLevel(severity)) {
    case SeverityLevel::Contraindicated:
        return Severity::contraindicated;
    case SeverityLevel::Serious:
        return Severity::serious;
    case SeverityLevel::Monitor:
        return Severity::monitor;
    case SeverityLevel::Minor:
        return Severity::minor;
    case SeverityLevel::Other:
        break;
    }
    return Severity::other;
}

// Depends on the theme in force at the call, so a colour kept across a theme change has to be
// asked for again.
QColor severityTextColour(const QString& severity) {
    return Theme::current().readable(severityColour(severity));
}

QColor allChipColour() {
    return Theme::current().primary;
}

QColor allChipOffColour() {
    return Severity::other;
}

const char* severityChipVariant(const QString& severity) {
    switch (severityLevel(severity)) {
    case SeverityLevel::Contraindicated:
        return Variant::severityContraindicated;
    case SeverityLevel::Serious:
        return Variant::severitySerious;
    case SeverityLevel::Monitor:
        return Variant::severityMonitor;
    case SeverityLevel::Minor:
        return Variant::severityMinor;
    case SeverityLevel::Other:
        break;
    }
    return Variant::severityOther;
}

// Only makes the effect; the caller installs it on the chip. Each call gives a new one, since a Qt
// graphics effect serves a single widget. The zero offset spreads the shadow evenly around the
// chip.
QGraphicsEffect* severityGlow(const QColor& colour, QWidget* chip) {
    auto* glow = new QGraphicsDropShadowEffect(chip);
    glow->setColor(colour);
    glow->setBlurRadius(12);
    glow->setOffset(0, 0);
    return glow;
}

} // namespace tolvanex
