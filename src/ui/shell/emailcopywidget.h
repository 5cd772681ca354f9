#pragma once

#include <QLabel>

namespace tolvanex {

// The contact address, underlined; a long press copies it and says so.
class EmailCopyWidget : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmailCopyWidget)
public:
    explicit EmailCopyWidget(const QString& address, QWidget* parent = nullptr);
    ~EmailCopyWidget() override;
    void copyAddress();

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString _address;
    qint64 _pressedAt = -1;
};

} // namespace tolvanex
