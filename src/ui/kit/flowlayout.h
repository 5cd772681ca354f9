#pragma once

#include <QLayout>
#include <QList>

namespace tolvanex {

// Lays its items out left to right and starts a new row when the next item would not fit; centred, each
// row stands in the middle of the width.
class FlowLayout : public QLayout {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlowLayout)
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 8);
    ~FlowLayout() override;

    int horizontalSpacing() const { return _hSpacing; }
    int verticalSpacing() const { return _vSpacing; }
    void setHorizontalSpacing(int spacing);
    void setVerticalSpacing(int spacing);
    bool centred() const { return _centred; }
    void setCentred(bool centred);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items into rect (or only measures, when apply is false) and returns the height used.
    int _arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> _items;
    int _hSpacing;
    int _vSpacing;
    bool _centred = false;
};

} // namespace tolvanex
