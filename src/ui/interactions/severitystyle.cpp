#include "ui/interactions/severitystyle.h"

#include "core/interactions/interactionchecker.h"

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

QString severityChipStyle(const QColor& colour, bool selected) {
    const QString frame =
        selected ? QStringLiteral("2px solid %1").arg(colour.lighter(140).name()) : QStringLiteral("none");
    return QStringLiteral("QPushButton { background: %1; color: white; border: %2; border-radius: 16px;"
                          " padding: 6px 14px; font-weight: bold; }"
                          "QPushButton:hover { background: %3; }")
        .arg(colour.name(), frame, colour.darker(110).name());
}

QGraphicsEffect* severityGlow(const QColor& colour, QWidget* chip) {
    auto* glow = new QGraphicsDropShadowEffect(chip);
    glow->setColor(colour);
    glow->setBlurRadius(12);
    glow->setOffset(0, 0);
    return glow;
}

} // namespace tolvanex
