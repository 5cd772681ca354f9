#pragma once

// The picture of a drug's dosage form, found from the name list it came from: a black circle holding the
// form's picture tinted with the theme's primary colour. The all-drugs cards and the Multi Drug
// Calculator's rows show it.

#include <QLabel>
#include <QPixmap>
#include <QString>

namespace tolvanex {

// The circle at size x size logical pixels for a device pixel ratio, drawn once and kept.
QPixmap formIconPixmap(const QString& sourceFile, int size, qreal ratio);
// A label of size x size showing the form picture of sourceFile ("assets/calc_names/...").
QLabel* formIconLabel(const QString& sourceFile, int size = 50, QWidget* parent = nullptr);
// Shows another drug's picture in such a label (a row given to another drug).
void setFormIcon(QLabel* label, const QString& sourceFile);

} // namespace tolvanex
