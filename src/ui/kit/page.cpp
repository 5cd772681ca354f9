#include "ui/kit/page.h"

#include "ui/kit/appbar.h"
#include "ui/kit/dialogowner.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/plaintext.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace tolvanex {

namespace {

// The app bar's elevation: a soft shadow over the top of the body.
class AppBarShadow : public QWidget {
public:
    explicit AppBarShadow(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // The shadow the app bar, just above this strip, casts at its elevation.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Elevation::paint(p, QRectF(-kLevel * 2, -AppBar::barHeight, width() + kLevel * 4, AppBar::barHeight),
                         0, kLevel);
    }

public:
    static constexpr int kLevel = Elevation::card;
};

const int shadowHeight = int(Elevation::extent(AppBarShadow::kLevel).bottom());

} // namespace

Page::Page(QWidget* parent)
    : QWidget(parent ? parent : std::exchange(_nextHome, nullptr)) {
    installPlainTextLabels();
    setAutoFillBackground(true);
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    _appBar = new AppBar(this);
    _layout->addWidget(_appBar);
    _body = new QWidget(this);
    _body->setObjectName("pageBody");
    _layout->addWidget(_body, 1);
    _shadow = new AppBarShadow(this);
    _shadow->raise();
}

Page::~Page() {
    // A dialog of a closed page goes with it, before the page's widgets do: its callbacks and its
    // content may refer to the page. (A page's own destructor runs first; it dismisses nothing itself.)
    closeDialogsOf(this);
}

QString Page::title() const {
    return _appBar->title();
}
void Page::setTitle(const QString& title) {
    _appBar->setTitle(title);
}
void Page::setCenterTitle(bool center) {
    _appBar->setCenterTitle(center);
}

void Page::setTitleWidget(QWidget* widget) {
    _appBar->setTitleWidget(widget);
}

void Page::setAppBarVisible(bool visible) {
    _appBar->setVisible(visible);
    _shadow->setVisible(visible);
}

void Page::setLeading(QAbstractButton* button) {
    if (_customLeading && _customLeading != button)
        _customLeading->deleteLater();
    _customLeading = button;
    _updateLeading();
}

void Page::addAppBarButton(QAbstractButton* button) {
    _appBar->addButton(button);
}

QToolButton* Page::addActionButton(const QIcon& icon, const QString& toolTip, std::function<void()> onClick) {
    QToolButton* button = AppBar::makeIconButton(icon, toolTip, _appBar);
    if (onClick)
        connect(button, &QToolButton::clicked, this, [fn = std::move(onClick)] { fn(); });
    _appBar->addButton(button);
    return button;
}

QToolButton* Page::addHelpButton(const QString& toolTip, std::function<void()> onClick) {
    return addActionButton(Icons::material(QStringLiteral("help_outline")), toolTip, std::move(onClick));
}

QToolButton* Page::addTextButton(const QString& text, std::function<void()> onClick) {
    auto* button = new QToolButton(_appBar);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    if (onClick)
        connect(button, &QToolButton::clicked, this, [fn = std::move(onClick)] { fn(); });
    addAppBarButton(button);
    return button;
}

void Page::setBody(QWidget* body) {
    if (!body || body == _body)
        return;
    QWidget* old = _body;
    _layout->replaceWidget(old, body);
    // A body built inside the page keeps its parent: setting it again would style its whole tree anew.
    if (body->parentWidget() != this)
        body->setParent(this);
    // A page not yet shown shows its body with itself. Showing it now would polish the whole body
    // before the page is in place, and the move into a navigator would then polish it all again.
    if (isVisible() || (body->isHidden() && body->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        body->show();
    _body = body;
    old->hide();
    old->deleteLater();
    _shadow->raise();
}

void Page::_setImpliedBack(bool canGoBack) {
    _impliedBack = canGoBack;
    _updateLeading();
}

void Page::_updateLeading() {
    if (_customLeading) {
        _appBar->setLeading(_customLeading);
        return;
    }
    if (!_impliedBack) {
        _appBar->setLeading(nullptr);
        return;
    }
    if (!_backButton) {
        _backButton =
            AppBar::makeIconButton(AppBar::backArrowIcon(Theme::current().onPrimary), tr("Back"), _appBar);
        _backButton->setObjectName("backButton");
        connect(_backButton, &QAbstractButton::clicked, this, [this] {
            if (Navigator* nav = Navigator::of(this))
                nav->pop();
        });
    }
    _appBar->setLeading(_backButton);
}

void Page::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _shadow->setGeometry(0, _appBar->isVisibleTo(this) ? AppBar::barHeight : 0, width(), shadowHeight);
    _shadow->raise();
}

void Page::keyPressEvent(QKeyEvent* event) {
    // Reached only when nothing inside the page used the key.
    if (_keepsEscape && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tolvanex
