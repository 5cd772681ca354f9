/*
 * Shows the address as an underlined label and sorts left clicks by how long they are held. The
 * press stores its time in _pressedAt, and the release either copies the address with a notice or
 * emits tapped, leaving the reaction to whoever is connected.
 */
#include "ui/shell/emailcopywidget.h"

#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QMouseEvent>

namespace tolvanex {

namespace {

constexpr int kLongPressMs = 500;

} // namespace

EmailCopyWidget::EmailCopyWidget(const QString& address, QWidget* parent)
    : QLabel(parent)
    , _address(address) {
    setObjectName(QStringLiteral("contactEmail"));
    setTextFormat(Qt::PlainText);
    setText(address);
    QFont f = font();
    f.setPixelSize(TextSize::body);
    f.setUnderline(true);
    setFont(f);
    setVariant(this, Variant::onDark);
    setCursor(Qt::PointingHandCursor);
}

EmailCopyWidget::~EmailCopyWidget() = default;

void EmailCopyWidget::copyAddress() {
    QApplication::clipboard()->setText(_address);
    SnackBar::showMessage(this, QStringLiteral("Copied to clipboard: ") + _address, 4000);
}

void EmailCopyWidget::mousePressEvent(QMouseEvent* event) {
    // -1 means that no left press is pending; a press of another button sets it too and so cancels
    // an earlier one.
    _pressedAt = event->button() == Qt::LeftButton ? QDateTime::currentMSecsSinceEpoch() : -1;
}

void EmailCopyWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (_pressedAt < 0 || event->button() != Qt::LeftButton)
        return;
    // The limit itself counts as long: 500 ms copies, 499 ms emits tapped.
    const bool longPress = QDateTime::currentMSecsSinceEpoch() - _pressedAt >= kLongPressMs;
    _pressedAt = -1;
    if (longPress)
        copyAddress();
    else
        Q_EMIT tapped();
}

} // namespace tolvanex
