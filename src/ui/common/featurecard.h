#pragma once

#include "core/base/latestresult.h"
#include "ui/kit/taptile.h"

#include <QColor>
#include <QImage>
#include <QPair>
#include <QPixmap>
#include <QPointF>
#include <QString>

class QVariantAnimation;

namespace tolvanex {

// A feature card of the main page: its picture, tinted with the theme's primary hue, fills the card
// with rounded corners; the label lies on a dark strip along the bottom. A press spreads a ripple from
// where it began; a tap emits tapped() and, for a card with a route, pushes it by name on the nearest
// navigator.
class FeatureCard : public TapTile {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeatureCard)
public:
    static constexpr int radius = 15;

    FeatureCard(const QString& label, const QString& route, QWidget* parent = nullptr);
    ~FeatureCard() override;

    QString label() const { return _label; }
    QString route() const { return _route; }
    // The picture's asset path ("assets/icons/..."): the default picture until one is set.
    QString picture() const { return _picture; }
    void setPicture(const QString& assetPath);

    void tap() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void pressStarted(const QPointF& at) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QPixmap& _scaledPicture();

    QString _label;
    QString _route;
    QString _picture;
    QPixmap _scaled; // the picture for _scaledFor: its path and pixel size
    QPair<QString, QSize> _scaledFor;
    QPair<QString, QSize> _asked; // what a worker was last asked to tint and scale
    LatestResult<QImage> _cover{this};
    QVariantAnimation* _ripple = nullptr;
    QPointF _rippleAt;
};

} // namespace tolvanex
