#pragma once

// The picture of a drug's dosage form, found from the name list it came from: a black circle holding the
// form's picture tinted with the theme's primary colour. The all-drugs cards and the Multi Drug
// Calculator's rows show it.

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <functional>

namespace tolvanex {

// The circle at size x size logical pixels for a device pixel ratio, drawn once and kept. Given a
// context, a picture not tinted yet is tinted on a worker: the circle comes back without it, and
// whenDrawn runs on the UI thread once it can be drawn (while the context lives). Without one it is
// tinted here.
QPixmap formIconPixmap(const QString& sourceFile, int size, qreal ratio, QObject* context = nullptr,
                       std::function<void()> whenDrawn = {});
// A label of size x size showing the form picture of sourceFile ("assets/calc_names/...").
QLabel* formIconLabel(const QString& sourceFile, int size = 50, QWidget* parent = nullptr);
// Shows another drug's picture in such a label (a row given to another drug).
void setFormIcon(QLabel* label, const QString& sourceFile);

} // namespace tolvanex
