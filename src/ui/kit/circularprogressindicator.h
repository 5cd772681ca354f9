#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

class QTimer;

namespace tolvanex {

// Material's indeterminate circular progress indicator: an arc that grows, shrinks and turns, in the
// theme's primary colour unless told otherwise. Animates only while visible.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CircularProgressIndicator)
public:
    explicit CircularProgressIndicator(QWidget* parent = nullptr);
    ~CircularProgressIndicator() override;

    void setColor(const QColor& color);
    void setStrokeWidth(qreal width);
    // Diameter of the arc; the widget's size hint adds nothing around it.
    void setDiameter(int diameter);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* _timer = nullptr;
    QElapsedTimer _clock;
    QColor _color;
    qreal _stroke = 4;
    int _diameter = 36;
};

} // namespace tolvanex
