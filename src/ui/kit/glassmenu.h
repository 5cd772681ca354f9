#pragma once

// The small menus of two frosted tiles (prescription type, drug-search country): a body painted in the
// theme's primary gradient for the glass to lie on, and square tiles of frosted glass with a white
// label glowing in the theme's light primary colour. A tap, Return, Enter or Space emits tapped().

#include <QWidget>

namespace tolvanex {

class GlassMenuBody : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassMenuBody)
public:
    explicit GlassMenuBody(QWidget* parent = nullptr);
    ~GlassMenuBody() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class GlassMenuTile : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassMenuTile)
public:
    explicit GlassMenuTile(const QString& label, QWidget* parent = nullptr);
    ~GlassMenuTile() override;

    QString label() const { return _label; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; } // square, as a grid cell

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString _label;
    bool _pressed = false;
};

} // namespace tolvanex
