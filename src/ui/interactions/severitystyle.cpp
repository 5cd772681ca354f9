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
        return Named::red;
    case SeverityLevel::Serious:
        return Named::orange;
    case SeverityLevel::Monitor:
        return Named::darkYellow;
    case SeverityLevel::Minor:
        return Named::green;
    case SeverityLevel::Other:
        break;
    }
    return Named::grey;
}

QColor severityTextColour(const QString& severity) {
    return Theme::current().readable(severityColour(severity));
}

QColor allChipColour() {
    return Theme::current().primary;
}

QColor allChipOffColour() {
    return Named::grey;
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

QGraphicsEffect* severityGlow(const QColor& colour, QWidget* chip) {
    auto* glow = new QGraphicsDropShadowEffect(chip);
    glow->setColor(colour);
    glow->setBlurRadius(12);
    glow->setOffset(0, 0);
    return glow;
}

} // namespace tolvanex
