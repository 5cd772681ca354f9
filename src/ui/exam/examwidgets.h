#pragma once

// Small controls of the exam pages: a coloured option chip, the number slider whose stops need not be
// whole multiples, and the pie of correct against wrong answers.

#include "core/exam/snapsteps.h"
#include "ui/kit/cardlistview.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tolvanex {

// A rounded pill tinted with its colour (10 % fill, 30 % outline), its icon and label in the colour and,
// when given, a count in a small badge after the label.
class ColourChip : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColourChip)
public:
    ColourChip(const QColor& color, const QString& icon, const QString& label, int count = -1,
               QWidget* parent = nullptr);
    QSize sizeHint() const override;
    int count() const { return _count; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
    QString _icon;
    int _count;
};

// A horizontal slider over SnapSteps: a drag or a click lands on the nearest stop, the arrow keys move
// to the neighbouring stop, and a value set from outside may sit between stops until it is moved.
class SnapSlider : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SnapSlider)
public:
    explicit SnapSlider(const SnapSteps& steps, int value, QWidget* parent = nullptr);

    const SnapSteps& steps() const { return _steps; }
    int value() const { return _value; }
    // Held to the range; not snapped.
    void setValue(int value);
    // Where the thumb would be for a value, in widget coordinates (tests press there).
    QPoint positionOf(double value) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF _track() const;
    void _moveTo(int value);
    void _pressAt(double x);

    SnapSteps _steps;
    int _value;
};

// The pie: a green sector from twelve o'clock clockwise over the correct share, a red one over the
// rest, and a white outline drawn last. Square.
class StatsPie : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatsPie)
public:
    StatsPie(double correct, double incorrect, int side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _correct;
    double _incorrect;
};

// The green and red of answers: correct and wrong.
QColor correctColour();
QColor wrongColour();
// c at percent opacity.
QColor withAlpha(QColor c, int percent);

// A plain-text, word-wrapping label at a type size and weight.
QLabel* examLabel(const QString& text, QWidget* parent, int pixelSize, QFont::Weight weight = QFont::Normal);
// A frameless, see-through scroll area holding a column; body and column are set to its content.
QScrollArea* transparentColumn(QWidget* parent, QWidget*& body, QVBoxLayout*& column, int spacing);

} // namespace tolvanex
