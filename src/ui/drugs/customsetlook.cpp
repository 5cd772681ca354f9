/*
 * Gives the custom set dialogs one appearance: styleFrosted sets up a dialog's glass, and the
 * other functions each build a styled widget. Those widgets come back without a parent, so the
 * caller has to put them in a layout or delete them. No state is kept between calls.
 */
#include "ui/drugs/customsetlook.h"

#include "ui/kit/alertdialog.h"
#include "ui/kit/colours.h"
#include "ui/kit/frosteddialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/style.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace tolvanex::customsetlook {

namespace {

const QColor kCustomsetdialogsGlass = OnDark::glass;

} // namespace

void styleFrosted(FrostedDialog* d) {
    d->setSigma(20);
    d->setTint(kCustomsetdialogsGlass);
    d->setRadius(Radius::medium);
    d->setContentSize(FrostedDialog::kFillsWindow);
}

QLabel* dialogTitle(const QString& text, int size) {
    auto* title = new QLabel(text);
    QFont f = title->font();
    f.setPixelSize(size);
    f.setBold(true);
    title->setFont(f);
    title->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    setVariant(title, Variant::onDark);
    return title;
}

QPushButton* raisedButton(const QString& text) {
    auto* b = new QPushButton(text);
    // The name is worked out from the caption, so a changed caption can change the name lookups
    // use.
    b->setObjectName(AlertDialog::buttonObjectName(text));
    setVariant(b, Variant::filled);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QToolButton* iconButton(const QString& icon, const QString& tip) {
    auto* b = new QToolButton;
    b->setIcon(Icons::material(icon, OnDark::text));
    b->setToolTip(tip);
    // The button shows an icon without text, so the tip doubles as the name a screen reader
    // speaks.
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setIconSize(IconSize::row);
    b->setFixedSize(ControlSize::smallButton, ControlSize::smallButton);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace tolvanex::customsetlook
