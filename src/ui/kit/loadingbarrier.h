#pragma once

#include <QPointer>
#include <QWidget>

namespace tolvanex {

class CircularProgressIndicator;

// A non-dismissible layer over one widget (a page's body): black at 50 % with a centred progress
// indicator. It follows the covered widget's size and takes every click and key meant for what it covers,
// while the rest of the page (its app bar) stays usable.
class LoadingBarrier : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadingBarrier)
public:
    // The barrier becomes a child of `covered`; it starts hidden.
    explicit LoadingBarrier(QWidget* covered);
    ~LoadingBarrier() override;

    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool isActive() const { return _active; }
    void setVisible(bool visible) override;

    CircularProgressIndicator* indicator() const { return _indicator; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> _covered;
    CircularProgressIndicator* _indicator = nullptr;
    bool _active = false;
};

} // namespace tolvanex
