#include "ui/interactions/severitystyle.h"

#include "core/interactions/interactionchecker.h"
#include "ui/kit/style.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace tolvanex {

QColor severityColour(const QString& severity) {
    switch (severityLevel(severity)) {
    case SeverityLevel::Contraindicated:
        return QColor(0xF4, 0x43, 0x36);
    case SeverityLevel::Serious:
        return QColor(0xFF, 0x98, 0x00);
    case SeverityLevel::Monitor:
        return QColor(0x99, 0x8A, 0x06);
    case SeverityLevel::Minor:
        return QColor(0x4C, 0xAF, 0x50);
    case SeverityLevel::Other:
        break;
    }
    return QColor(0x9E, 0x9E, 0x9E);
}

QColor allChipColour() {
    return QColor(0x44, 0x8A, 0xFF);
}

QColor allChipOffColour() {
    return QColor(0x9E, 0x9E, 0x9E);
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
