#pragma once

#include <QAbstractButton>

namespace tolvanex {

// A Material switch: a checkable button painted as a track with a thumb, in the theme's accent colour
// when on. Used by the search controls and the favourites dialogs.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToggleSwitch)
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    ~ToggleSwitch() override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace tolvanex
