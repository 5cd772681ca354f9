#pragma once

// The colours of interaction severities and the look of the severity filter chips.

#include <QColor>
#include <QString>

class QGraphicsEffect;
class QWidget;

namespace tolvanex {

// Red, orange, dark yellow, green; grey for anything else (also "unknown").
QColor severityColour(const QString& severity);
// Text in a severity's colour on the page: the shade of it that reads there (the card titles).
QColor severityTextColour(const QString& severity);
QColor allChipColour();    // the "All" chip while no filter is set: the theme's primary
QColor allChipOffColour(); // the "All" chip while a filter is set

// The kit variant of a severity's filter chip, in the same colours.
const char* severityChipVariant(const QString& severity);
// The glow of a selected chip.
QGraphicsEffect* severityGlow(const QColor& colour, QWidget* chip);

} // namespace tolvanex
