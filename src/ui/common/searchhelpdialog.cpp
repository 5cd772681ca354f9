/*
 * Lays out help texts as a dialog whose title row stays put while the sections below it scroll.
 * The constructor hands the widget tree from _buildContent() to the base dialog and gives it no
 * actions, as the closing button is the last item of the scrolled column. NaturalScrollArea
 * reports the column's own size, so that the layout can give it the full height when there is
 * room. The small helpers make the wrapped labels and the dividers.
 */
#include "ui/common/searchhelpdialog.h"

#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

constexpr int kHeadingGap = 10;
constexpr int kDividerHeight = 30;
constexpr int kButtonGap = 20;
const QColor kHelpBlue = Named::blue;

// A scroll area as tall as what it holds, so the dialog takes its natural height and scrolls only when
// the window is too small for it.
class NaturalScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Room for the vertical scroll bar is counted in even while it is hidden, so its appearance
    // need not narrow the text below its preferred width.
    QSize sizeHint() const override {
        const QSize inner = widget() ? widget()->sizeHint() : QSize();
        return inner + QSize(2 * frameWidth() + verticalScrollBar()->sizeHint().width(), 2 * frameWidth());
    }
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    // The column wraps at what remains after frame and scroll bar: with no frame and a bar 14
    // wide, w = 400 asks for the height at 386. A widget must be set; hasHeightForWidth() answers
    // false until one is.
    int heightForWidth(int w) const override {
        const int inner = w - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
        return widget()->heightForWidth(inner) + 2 * frameWidth();
    }
};

QLabel* textLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps characters such as < and & in a help text from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget* divider(QWidget* parent) {
    auto* holder = new QWidget(parent);
    holder->setFixedHeight(kDividerHeight);
    auto* lay = new QVBoxLayout(holder);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* line = new QFrame(holder);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    setVariant(line, Variant::divider);
    // The one-pixel line is centred in the holder's 30 pixels, which supply the gap above and
    // below it.
    lay->addWidget(line, 0, Qt::AlignVCenter);
    return holder;
}

} // namespace

SearchHelpDialog::SearchHelpDialog(QWidget* anyWidgetInWindow, const SearchHelpContent& content)
    : AlertDialog(anyWidgetInWindow) {
    setObjectName("searchHelpDialog");
    setContent(_buildContent(content));
    setActions({});
}

SearchHelpDialog::~SearchHelpDialog() = default;

SearchHelpDialog* SearchHelpDialog::showHelp(QWidget* anyWidgetInWindow, const SearchHelpContent& content) {
    auto* dialog = new SearchHelpDialog(anyWidgetInWindow, content);
    dialog->open();
    return dialog;
}

QWidget* SearchHelpDialog::_buildContent(const SearchHelpContent& content) {
    const Theme& theme = Theme::current();
    auto* root = new QWidget;
    auto* lay = new QVBoxLayout(root);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto* titleRow = new QWidget(root);
    auto* tl = new QHBoxLayout(titleRow);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(Spacing::snug);
    auto* icon = new QLabel(titleRow);
    icon->setObjectName("helpIcon");
    icon->setPixmap(Icons::materialPixmap("help", 24, kHelpBlue, devicePixelRatioF()));
    auto* title = textLabel(content.title, titleRow);
    title->setObjectName("helpTitle");
    QFont tf = title->font();
    tf.setPixelSize(TextSize::title);
    tf.setWeight(QFont::Medium);
    title->setFont(tf);
    tl->addWidget(icon, 0, Qt::AlignVCenter);
    tl->addWidget(title, 1, Qt::AlignVCenter);
    lay->addWidget(titleRow);
    lay->addSpacing(Spacing::panel);

    // Made without a parent: setWidget() below takes ownership.
    auto* column = new QWidget;
    column->setObjectName("helpSections");
    auto* cl = new QVBoxLayout(column);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    for (int i = 0; i < content.sections.size(); ++i) {
        const SearchHelpSection& s = content.sections[i];
        // Three sections get two dividers, none above the first.
        if (i > 0)
            cl->addWidget(divider(column));
        auto* heading = textLabel(s.heading, column);
        heading->setObjectName(QStringLiteral("helpHeading%1").arg(i));
        QFont hf = heading->font();
        hf.setPixelSize(TextSize::bodyLarge);
        hf.setBold(true);
        heading->setFont(hf);
        cl->addWidget(heading);
        cl->addSpacing(kHeadingGap);
        auto* body = textLabel(s.body(), column);
        body->setObjectName(QStringLiteral("helpBody%1").arg(i));
        setTextSize(body, TextSize::body);
        // The dialog's content palette may be light-on-glass; the body keeps the theme's text colour.
        QPalette pal = body->palette();
        pal.setColor(QPalette::WindowText, theme.text);
        body->setPalette(pal);
        cl->addWidget(body);
    }
    cl->addSpacing(kButtonGap);
    auto* button = new QPushButton(content.buttonText, column);
    button->setObjectName("helpButton");
    button->setCursor(Qt::PointingHandCursor);
    // setPixelSize() needs a value above zero, so the default 0 must not reach it.
    if (content.buttonFontSize > 0) {
        QFont bf = button->font();
        bf.setPixelSize(content.buttonFontSize);
        button->setFont(bf);
    }
    connect(button, &QPushButton::clicked, this, [this] { done(0); });
    cl->addWidget(button, 0, Qt::AlignHCenter);

    auto* scroll = new NaturalScrollArea(root);
    scroll->setObjectName("helpScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // The column follows the viewport's width, so the labels wrap instead of needing a horizontal
    // bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(column);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the widget's autoFillBackground on; with both fills
    // off the dialog's own background shows through.
    column->setAutoFillBackground(false);
    lay->addWidget(scroll, 1);
    return root;
}

} // namespace tolvanex
