/*
 * Holds the drawer's parts and the function that assembles them. InfoListView lists the registered
 * pages and fetches a news text, which a chain of clock ticks types into a label while NewsBox
 * eases its height to fit. GlowingIconButton runs an endless colour animation and opens the
 * community link; EmailCopyWidget tells a tap from a long press. buildDrawerPanel places all of
 * them and sends taps on the contact row and on the address to launchContactEmail. The widgets and
 * callbacks hold references to Services, which must outlive them.
 */
#include "ui/shell/drawerpanel.h"

#include "core/config/services.h"
#include "core/net/httpclient.h"
#include "core/platform/clock.h"
#include "core/platform/urllauncher.h"
#include "core/shell/newstext.h"
#include "ui/common/outsidelink.h"
#include "ui/exam/enhancedquestionslist.h"
#include "ui/exam/quizpage.h"
#include "ui/kit/easing.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "ui/workspaces/pageregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tolvanex {

namespace {

// A framed box in the panel: a translucent white fill with a light outline.
class PanelFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The half-pixel inset puts the centre of the one-pixel pen on pixel centres, so the straight
    // edges stay sharp and the outline is not cut off at the widget's border.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor line = Theme::current().primaryLight;
        p.setPen(QPen(line, 1));
        p.setBrush(OnDark::hover);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// Shortest hold, in milliseconds, that counts as a long press on the address.
constexpr int kLongPressMs = 500;

// The news box: framed, and every change of its height (the typed text growing, a new width) eases
// there over kNewsBoxResizeMs instead of jumping.
class NewsBox : public PanelFrame {
public:
    explicit NewsBox(QWidget* parent = nullptr)
        : PanelFrame(parent)
        , _resize(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("newsBox"));
        _resize->setDuration(InfoListView::kNewsBoxResizeMs);
        _resize->setEasingCurve(materialEaseInOut());
        // Each animation value becomes a fixed height, so the surrounding column must lay itself
        // out again and the entry list gives up or regains the difference.
        connect(_resize, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& h) { setFixedHeight(h.toInt()); });
    }

    // Eases to the height the content needs at the box's width.
    void follow() {
        if (!layout())
            return;
        // Wrapped text needs a different height at each width, so the width is asked for when the
        // layout supports it; the total includes the layout's margins.
        const int target = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                         : layout()->totalSizeHint().height();
        // This is called at each typed character, and most of those do not add a line. Returning
        // here lets a running animation finish instead of starting again.
        if (target == _target)
            return;
        _target = target;
        _resize->stop();
        // A hidden box takes its height at once, as nobody would see it move. The animation was
        // stopped first, so no later frame can overwrite this height.
        if (!isVisible()) {
            setFixedHeight(target);
            return;
        }
        // Starting from the present height keeps a change of target in mid-run smooth: a box on
        // its way from 60 to 80 that has reached 70 when the target becomes 100 goes on from 70.
        _resize->setStartValue(height());
        _resize->setEndValue(target);
        _resize->start();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        PanelFrame::resizeEvent(event);
        // The animation's own setFixedHeight also causes resize events; only a new width can wrap
        // the text differently.
        if (event->oldSize().width() != width())
            follow();
    }
    void showEvent(QShowEvent* event) override {
        PanelFrame::showEvent(event);
        // Forgetting the last target makes follow measure again, even if the needed height is the
        // one it remembered from before the box was hidden.
        _target = -1;
        follow();
    }

private:
    QVariantAnimation* _resize;
    // The height last aimed for, which can differ from the present height during a run; -1 matches
    // no measured height.
    int _target = -1;
};

// The contact row: the envelope and the address; a tap anywhere on it opens the mail link (a long
// press on the address copies it instead).
class ContactRow : public QWidget {
public:
    ContactRow(std::function<void()> tapped, QWidget* parent = nullptr)
        : QWidget(parent)
        , _tapped(std::move(tapped)) {
        setObjectName(QStringLiteral("contactRow"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Accepting the press keeps it from passing on to the parent widget.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Dragging off the row before letting go cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _tapped();
    }

private:
    std::function<void()> _tapped;
};

} // namespace

InfoListView::InfoListView(Services& services, QWidget* parent)
    : Page(parent)
    , _services(services)
    , _shown(QString::fromLatin1(kNewsDefaultText)) {
    setObjectName(QStringLiteral("infoListView"));
    setAppBarVisible(false);
    // It sits on the drawer's glass frame: the page's own background would hide the frame and leave
    // the panel's white texts on the theme's background (unreadable on light themes).
    setAutoFillBackground(false);
    // Pages without a drawer label get no entry. The list is filled from _entries in the same
    // order, so a list row is also an index into _entries.
    for (const RegisteredPage& page : registeredPages())
        if (!page.drawerLabel.isEmpty())
            _entries.append({page.drawerLabel, boundFactory(page.build, services)});

    // Built from the page down, each widget made where it stays.
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(8, 8, 8, 8);
    _list = new QListWidget(body);
    _list->setObjectName(QStringLiteral("drawerEntries"));
    setVariant(_list, Variant::glassList);
    for (const Entry& e : _entries)
        _list->addItem(e.label);
    connect(_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { openEntry(_list->row(item)); });
    column->addWidget(_list, 1);

    auto* newsBox = new NewsBox(body);
    // Kept as a plain QWidget because NewsBox is local to this file; the casts back to NewsBox
    // rely on this being the only assignment.
    _newsBox = newsBox;
    auto* newsLayout = new QVBoxLayout(newsBox);
    newsLayout->setContentsMargins(12, 12, 12, 12);
    _news = new QLabel(_shown, newsBox);
    _news->setObjectName(QStringLiteral("newsText"));
    _news->setTextFormat(Qt::PlainText); // outside text: never interpreted as markup
    // Wrapping makes the label's height depend on its width, which is why NewsBox measures by
    // width.
    _news->setWordWrap(true);
    _news->setAlignment(Qt::AlignCenter);
    _news->setCursor(Qt::PointingHandCursor);
    setVariant(_news, Variant::onDark);
    // QLabel has no click signal, so this view watches the label's events for a release.
    _news->installEventFilter(this);
    newsLayout->addWidget(_news);
    column->addWidget(newsBox);
    setBody(body);

    // Comes last because the reply handler writes to _news and _newsBox, which must exist by then.
    _fetchInfo();
}

InfoListView::~InfoListView() = default;

// A release of any mouse button on the news text fetches it again. The event is not consumed here
// but goes on to the base class.
bool InfoListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _news && event->type() == QEvent::MouseButtonRelease)
        _fetchInfo();
    return Page::eventFilter(watched, event);
}

void InfoListView::openEntry(int row) {
    if (row < 0 || row >= _entries.size())
        return;
    // The page is built only once a navigator is found to take it, so without one no page is left
    // without an owner.
    if (Navigator* nav = Navigator::root(this))
        nav->push(_entries.at(row).build());
}

void InfoListView::_fetchInfo() {
    const QUrl url(_services.config().dataFileUrl(QStringLiteral("info.json")));
    _services.http().get(url, this, [this](const HttpResponse& response) {
        // The guard emits on every way out of the handler, including the early return for a failed
        // response. On success it fires after the typing has been started, not after it has ended.
        const auto finished = qScopeGuard([this] { Q_EMIT infoFetched(); });
        if (!response.ok())
            return;
        // A body that is not a JSON object, or an "info" that is no text, leaves the shown text.
        if (const Result<QString> text = newsInfoText(response.body))
            _animateText(text.value());
    });
}

void InfoListView::_animateText(const QString& text) {
    // Each run has its own number, which its ticks carry along. If run 2 starts while a tick of
    // run 1 is pending, that tick finds a different _run and stops. Otherwise both chains would
    // advance _ticks and the text would be typed too fast.
    const quint64 run = ++_run;
    _target = text;
    _ticks = 0;
    _shown.clear();
    _news->setText(_shown);
    // The text was just cleared, so the box starts shrinking before the first character arrives.
    static_cast<NewsBox*>(_newsBox)->follow();
    // An empty text leaves the label blank and schedules no tick.
    if (!_target.isEmpty())
        _services.clock().after(kNewsTypingIntervalMs, this, [this, run] { _tick(run); });
}

void InfoListView::_tick(quint64 run) {
    if (run != _run)
        return;
    // The counter goes up before use, so the first tick already shows one unit.
    _shown = typedNewsText(_target, ++_ticks);
    _news->setText(_shown);
    static_cast<NewsBox*>(_newsBox)->follow();
    // Each tick schedules the next one itself. For a text of two units, the second tick finds
    // equal sizes and the chain ends.
    if (_shown.size() < _target.size())
        _services.clock().after(kNewsTypingIntervalMs, this, [this, run] { _tick(run); });
}

GlowingIconButton::GlowingIconButton(Services& services, QWidget* parent)
    : QWidget(parent)
    , _services(services)
    , _controller(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("communityButton"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Go to Community"));
    setFixedSize(sizeHint());
    // Yellow, red, blue, green, purple, cyan, and back to yellow.
    static const QColor steps[] = {Named::yellow, Named::red,  Named::blue,  Named::green,
                                   Named::purple, Named::cyan, Named::yellow};
    // Gives the first paint a valid colour even before the animation has sent a value. The array
    // is static, so the lambda below can still read it after the constructor has returned.
    _colorAnimation = steps[0];
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    _controller->setDuration(4000);
    connect(_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double t = v.toDouble();
        const bool forward = _controller->direction() == QAbstractAnimation::Forward;
        const QEasingCurve ease(QEasingCurve::InOutCubic);
        // Six colour gaps are covered per run. At t = 0.25 the easing gives 0.0625, so c = 0.375:
        // the colour is 37.5% of the way from yellow to red.
        const double c = ease.valueForProgress(t) * 6;
        // The cap matters at t = 1, where c is 6: i stays 5, f becomes 1 and the result is
        // steps[6].
        const int i = std::min(5, int(c));
        const double f = c - i;
        const QColor a = steps[i], b = steps[i + 1];
        _colorAnimation =
            QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f, a.greenF() + (b.greenF() - a.greenF()) * f,
                             a.blueF() + (b.blueF() - a.blueF()) * f);
        // The window shifts with the direction so that the glow always moves at once and rests at
        // the end of a run. At t = 0.45 going forward the scaled progress is 0.5, which gives a
        // factor of 2.
        const double lo = forward ? 0.0 : 0.1, hi = forward ? 0.9 : 1.0;
        _glowAnimation = 1 + 2 * ease.valueForProgress(std::clamp((t - lo) / (hi - lo), 0.0, 1.0));
        _borderVisibility = 0.2 + 0.8 * ease.valueForProgress(t);
        update();
    });
    // Runs last four seconds each way, so a full there-and-back cycle takes eight. The direction
    // is changed while the animation is stopped, so start picks the matching end to begin from.
    connect(_controller, &QVariantAnimation::finished, this, [this] {
        _controller->setDirection(_controller->direction() == QAbstractAnimation::Forward
                                      ? QAbstractAnimation::Backward
                                      : QAbstractAnimation::Forward);
        _controller->start();
    });
    _controller->start();
}

GlowingIconButton::~GlowingIconButton() = default;

// A launch that fails after canLaunch agreed also falls through to the web page.
void GlowingIconButton::press() {
    const QUrl app(_services.config().communityAppLink);
    UrlLauncher& launcher = _services.urlLauncher();
    // The chat application when there is one, else the channel's web page.
    if (launcher.canLaunch(app) && launcher.launch(app))
        return;
    openOutside(this, launcher, QUrl(_services.config().communityWebLink));
}

void GlowingIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    QColor glow = _colorAnimation;
    // The factor lies between 1 and 3, so the division is defined and the widest glow is also the
    // faintest.
    glow.setAlphaF(0.7 / _glowAnimation);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, 6 * _glowAnimation, 6 * _glowAnimation);
    QColor ring = _colorAnimation;
    ring.setAlphaF(_borderVisibility);
    p.setPen(QPen(ring, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 17, 17);
    // Drawn last so that the icon lies over the glow; half its size of 24 is taken off the centre
    // to place its corner.
    const QPixmap icon = Icons::materialPixmap(QStringLiteral("navigation"), 24, OnDark::text);
    p.drawPixmap(QPointF(c.x() - 12, c.y() - 12), icon);
}

void GlowingIconButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

EmailCopyWidget::EmailCopyWidget(const QString& address, QWidget* parent)
    : QLabel(parent)
    , _address(address) {
    setObjectName(QStringLiteral("contactEmail"));
    setTextFormat(Qt::PlainText);
    setText(address);
    QFont f = font();
    f.setPixelSize(14);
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
    // Pressing another button clears a left press that is still pending, so the release that
    // follows does nothing.
    _pressedAt = event->button() == Qt::LeftButton ? QDateTime::currentMSecsSinceEpoch() : -1;
}

void EmailCopyWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (_pressedAt < 0 || event->button() != Qt::LeftButton)
        return;
    // The choice is made on release, not while the button is held. A hold of 500 ms copies the
    // address; one of 499 ms is a tap.
    const bool longPress = QDateTime::currentMSecsSinceEpoch() - _pressedAt >= kLongPressMs;
    // Cleared before acting, so each press yields at most one copy or tap.
    _pressedAt = -1;
    if (longPress)
        copyAddress();
    else
        Q_EMIT tapped();
}

void launchContactEmail(QWidget* context, Services& services) {
    openOutside(context, services.urlLauncher(),
                QUrl(QStringLiteral("mailto:") + services.config().contactEmail));
}

// Each widget is made in the panel where it stays: one moved in after it was made is styled again.
void buildDrawerPanel(QWidget* panel, Services& services) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    auto* community = new QHBoxLayout;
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
    // Only the frame has a stretch factor, so a taller panel gives its extra height to the entry
    // list and news box.
    column->addWidget(frame, 1);

    auto* heading = new QLabel(QStringLiteral("Contact Us"), panel);
    heading->setAlignment(Qt::AlignCenter);
    setVariant(heading, Variant::onDark);
    column->addWidget(heading);
    auto* contact = new QHBoxLayout;
    contact->addStretch();
    // The lambda holds services by reference and the panel by pointer; the row is a child of the
    // panel, so the pointer stays valid as long as the row can be tapped.
    auto* row = new ContactRow([panel, &services] { launchContactEmail(panel, services); }, panel);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(Spacing::xs, Spacing::xs, Spacing::xs, Spacing::xs);
    rowLayout->setSpacing(Spacing::s);
    auto* envelope = new QLabel(row);
    envelope->setPixmap(Icons::fontAwesomePixmap(FaRegular, 0xF0E0, 18, OnDark::text));
    rowLayout->addWidget(envelope);
    auto* email = new EmailCopyWidget(services.config().contactEmail, row);
    // The label overrides the mouse handlers and leaves the events accepted, so a tap on the
    // address does not reach the row. This connection gives it the same effect.
    QObject::connect(email, &EmailCopyWidget::tapped, panel,
                     [email, &services] { launchContactEmail(email, services); });
    rowLayout->addWidget(email);
    contact->addWidget(row);
    contact->addStretch();
    column->addLayout(contact);
}

} // namespace tolvanex
