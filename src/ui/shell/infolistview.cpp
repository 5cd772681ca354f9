/*
 * Shows the drawer entries above a news box and keeps the news text up to date. The constructor
 * fills the list from the page registry, builds the box and then starts the first fetch; a click
 * on the news starts another. A good reply goes to _animateText, which begins a numbered typing
 * run, and _tick extends the text until it is complete, calling NewsBox::follow at each step.
 * Opening an entry builds its page and pushes it on the root navigator.
 */
#include "ui/shell/infolistview.h"

#include "core/config/services.h"
#include "core/net/httpclient.h"
#include "core/platform/clock.h"
#include "core/shell/newstext.h"
#include "ui/common/outsidelink.h"
#include "ui/exam/enhancedquestionslist.h"
#include "ui/exam/quizpage.h"
#include "ui/kit/easing.h"
#include "ui/kit/navigator.h"
#include "ui/kit/rowkeys.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "ui/shell/panelframe.h"
#include "ui/workspaces/pageregistry.h"

#include <QListWidget>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tolvanex {

namespace {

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
        // The animated value is applied as a fixed height, which the column layout must respect,
        // so the list above absorbs the change.
        connect(_resize, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& h) { setFixedHeight(h.toInt()); });
    }

    // Eases to the height the content needs at the box's width.
    void follow() {
        if (!layout())
            return;
        const int target = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                         : layout()->totalSizeHint().height();
        // Typing calls this for each character, but the height changes only when a line is added.
        // The check keeps the animation under way from starting over.
        if (target == _target)
            return;
        _target = target;
        _resize->stop();
        // With the box hidden there is nothing to animate, and the stop above ensures that no old
        // run changes the height afterwards.
        if (!isVisible()) {
            setFixedHeight(target);
            return;
        }
        // Begins at the height reached so far, so a new target in mid-run causes no jump.
        _resize->setStartValue(height());
        _resize->setEndValue(target);
        _resize->start();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        PanelFrame::resizeEvent(event);
        // Height-only resizes, such as those made by the animation, do not change how the text
        // wraps.
        if (event->oldSize().width() != width())
            follow();
    }
    void showEvent(QShowEvent* event) override {
        PanelFrame::showEvent(event);
        // Makes the comparison in follow fail, so the height is measured afresh whenever the box
        // is shown.
        _target = -1;
        follow();
    }

private:
    QVariantAnimation* _resize;
    int _target = -1;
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
    // The labelled pages keep their registry order in both _entries and the list, which lets
    // openEntry use the clicked row as an index.
    for (const RegisteredPage& page : registeredPages())
        if (!page.drawerLabel.isEmpty())
            _entries.append({page.drawerLabel, boundFactory(page.build, services)});

    // Built from the page down, each widget made where it stays.
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    _list = new QListWidget(body);
    _list->setObjectName(QStringLiteral("drawerEntries"));
    setVariant(_list, Variant::glassList);
    for (const Entry& e : _entries)
        _list->addItem(e.label);
    openRowsByKeys(_list);
    connect(_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { openEntry(_list->row(item)); });
    column->addWidget(_list, 1);

    auto* newsBox = new NewsBox(body);
    _newsBox = newsBox;
    auto* newsLayout = new QVBoxLayout(newsBox);
    newsLayout->setContentsMargins(Spacing::m, Spacing::m, Spacing::m, Spacing::m);
    _news = new QLabel(_shown, newsBox);
    _news->setObjectName(QStringLiteral("newsText"));
    _news->setTextFormat(Qt::PlainText); // outside text: never interpreted as markup
    // With wrapping on, the layout reports a height for each width, and follow depends on that to
    // find the box's height.
    _news->setWordWrap(true);
    _news->setAlignment(Qt::AlignCenter);
    _news->setCursor(Qt::PointingHandCursor);
    setVariant(_news, Variant::onDark);
    _news->installEventFilter(this);
    newsLayout->addWidget(_news);
    column->addWidget(newsBox);
    setBody(body);

    // The reply handler needs the label and the box, so the fetch waits until both are built.
    _fetchInfo();
}

InfoListView::~InfoListView() = default;

bool InfoListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _news && event->type() == QEvent::MouseButtonRelease)
        _fetchInfo();
    return Page::eventFilter(watched, event);
}

void InfoListView::openEntry(int row) {
    if (row < 0 || row >= _entries.size())
        return;
    // The build call sits behind the navigator check, so no page is made that nothing would take
    // over.
    if (Navigator* nav = Navigator::root(this))
        nav->push(_entries.at(row).build());
}

void InfoListView::_fetchInfo() {
    const QUrl url(_services.config().dataFileUrl(QStringLiteral("info.json")));
    _services.http().get(url, this, [this](const HttpResponse& response) {
        // Signals the end of the fetch on failure as well as on success; after a good reply the
        // typing has only just begun at that point.
        const auto finished = qScopeGuard([this] { Q_EMIT infoFetched(); });
        if (!response.ok())
            return;
        // A body that is not a JSON object, or an "info" that is no text, leaves the shown text.
        if (const Result<QString> text = newsInfoText(response.body))
            _animateText(text.value());
    });
}

void InfoListView::_animateText(const QString& text) {
    // Taking a new number voids the ticks still pending from an earlier run, so a second fetch in
    // the middle of typing leaves a single chain at work.
    const quint64 run = ++_run;
    _target = text;
    _ticks = 0;
    _shown.clear();
    _news->setText(_shown);
    static_cast<NewsBox*>(_newsBox)->follow();
    // Without text there is nothing to type: the label stays cleared and no tick is scheduled.
    if (!_target.isEmpty())
        _services.clock().after(kNewsTypingIntervalMs, this, [this, run] { _tick(run); });
}

void InfoListView::_tick(quint64 run) {
    if (run != _run)
        return;
    _shown = typedNewsText(_target, ++_ticks);
    _news->setText(_shown);
    static_cast<NewsBox*>(_newsBox)->follow();
    // The next tick is requested only while units are missing, so the chain ends by itself once
    // the whole text is shown.
    if (_shown.size() < _target.size())
        _services.clock().after(kNewsTypingIntervalMs, this, [this, run] { _tick(run); });
}

} // namespace tolvanex
