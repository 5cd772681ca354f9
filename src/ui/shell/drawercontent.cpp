/*
 * Builds the contents of the drawer panel from top to bottom: the community row, the framed
 * InfoListView and the contact block. Widgets get their parent at construction, and the layouts
 * only place them. The contact row and the address label inside it each report taps separately,
 * and both lead to launchContactEmail, which builds the mail link from the configuration. The
 * callbacks keep a reference to services, so it must outlive the panel.
 */
#include "ui/shell/drawercontent.h"

#include "core/config/services.h"
#include "ui/common/outsidelink.h"
#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/taptile.h"
#include "ui/kit/theme.h"
#include "ui/shell/communitybutton.h"
#include "ui/shell/emailcopywidget.h"
#include "ui/shell/infolistview.h"
#include "ui/shell/panelframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

namespace tolvanex {

namespace {

// The contact row: the envelope and the address; a tap anywhere on it, or Return, Enter or Space once
// Tab has reached it, opens the mail link (a long press on the address copies it instead).
class ContactRow : public TapTile {
public:
    ContactRow(const QString& address, std::function<void()> tapped, QWidget* parent = nullptr)
        : TapTile(address, parent)
        , _tapped(std::move(tapped)) {
        setObjectName(QStringLiteral("contactRow"));
    }

    // The base class handles the tap first, then the stored callback runs. The callback is called
    // without a check, so the row must be given a non-empty function.
    void tap() override {
        TapTile::tap();
        _tapped();
    }

private:
    std::function<void()> _tapped;
};

} // namespace

// The context is the widget the tap came through: the panel for the row, the label itself for the
// address.
void launchContactEmail(QWidget* context, Services& services) {
    openOutside(context, services.urlLauncher(),
                QUrl(QStringLiteral("mailto:") + services.config().contactEmail));
}

// Each widget is made in the panel where it stays: one moved in after it was made is styled again.
void buildDrawerPanel(QWidget* panel, Services& services) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(Spacing::m, Spacing::m, Spacing::m, Spacing::m);
    column->setSpacing(Spacing::m);

    auto* community = new QHBoxLayout;
    // This stretch and the one added last share the spare width, which keeps the row centred.
    community->addStretch();
    auto* brand = new QLabel(panel);
    brand->setPixmap(Icons::fontAwesomePixmap(FaBrands, 0xF2C6, 22, OnDark::text));
    community->addWidget(brand);
    auto* go = new QLabel(QStringLiteral("Go to Community"), panel);
    setVariant(go, Variant::onDark);
    community->addWidget(go);
    community->addWidget(new GlowingIconButton(services, panel));
    community->addStretch();
    column->addLayout(community);

    auto* frame = new PanelFrame(panel);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(new InfoListView(services, frame));
    // The frame is the one item with a stretch factor, so it takes the spare height while the rows
    // above and below keep their own.
    column->addWidget(frame, 1);

    auto* heading = new QLabel(QStringLiteral("Contact Us"), panel);
    heading->setAlignment(Qt::AlignCenter);
    setVariant(heading, Variant::onDark);
    column->addWidget(heading);
    auto* contact = new QHBoxLayout;
    contact->addStretch();
    auto* row = new ContactRow(
        services.config().contactEmail, [panel, &services] { launchContactEmail(panel, services); }, panel);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(Spacing::xs, Spacing::xs, Spacing::xs, Spacing::xs);
    rowLayout->setSpacing(Spacing::s);
    auto* envelope = new QLabel(row);
    envelope->setPixmap(Icons::fontAwesomePixmap(FaRegular, 0xF0E0, 18, OnDark::text));
    rowLayout->addWidget(envelope);
    auto* email = new EmailCopyWidget(services.config().contactEmail, row);
    // The label handles its own mouse press and release, so a short tap on the address is
    // forwarded here; a long press does not emit tapped and opens no mail.
    QObject::connect(email, &EmailCopyWidget::tapped, panel,
                     [email, &services] { launchContactEmail(email, services); });
    rowLayout->addWidget(email);
    contact->addWidget(row);
    contact->addStretch();
    column->addLayout(contact);
}

} // namespace tolvanex
