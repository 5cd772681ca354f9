#pragma once

// The prescription-type menu ("/prescriptions"): two frosted tiles, "GP EGYPT" and "GP Saudi Arabia",
// in two columns; a tap pushes the country's prescription page on the menu's navigator.

#include "ui/kit/page.h"

namespace tolvanex {

class Services;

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
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString _label;
};

class route_presc_all : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(route_presc_all)
public:
    // services: handed on to the prescription pages.
    explicit route_presc_all(Services& services, QWidget* parent = nullptr);
    ~route_presc_all() override;

private:
    GlassMenuTile* _createMenuItem(const QString& label, const char* name);

    Services& _services;
};

} // namespace tolvanex
