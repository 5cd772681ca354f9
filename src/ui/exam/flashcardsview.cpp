/*
 * Draws a flashcard session and passes the user's actions to it. The view keeps no copy of the
 * card's state: each action first changes the session it holds by reference, then the count, flag,
 * buttons and card are drawn again from that session and from the flagged positions a hook
 * returns. The card widget builds a fresh child widget for the side it must show and, for a turn,
 * fades a picture of the old side out over it. A tap on the card comes back to the view as a
 * signal, so the card never changes the session itself. A small slider dialog picks the size of a
 * custom session and hands the number to a callback.
 */
#include "ui/exam/flashcardsview.h"

#include "ui/exam/examwidgets.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/motion.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVariantAnimation>

namespace tolvanex {

namespace {

// Compared with the width of the whole window, not of this view. Exactly 600 still counts as
// narrow.
constexpr int kFlashcardsWideWidth = 600;
// Used for the text margin, the minimum height and the painted circle of an option, which must
// agree for the badge to fit.
constexpr int kBadge = ControlSize::readingChip;

// One option on a card. Front: a framed box with "K. text". Back: a round badge with the key, then
// the text; the correct option tinted green with a check at its end.
class ChoiceBox : public QWidget {
public:
    // The label is the only child widget. The frame, the badge and the check are painted, so the
    // margins have to keep the text clear of them.
    ChoiceBox(const QuestionChoice& choice, bool back, bool correct, int px, QWidget* parent)
        : QWidget(parent)
        , _key(choice.key)
        , _back(back)
        , _correct(correct) {
        setObjectName(QStringLiteral("choice_") + choice.key);
        setProperty("correct", correct);
        auto* lay = new QHBoxLayout(this);
        // On the back the left margin is a gap, the badge and another gap, because the badge is
        // painted one gap in from the edge. The right margin grows only for the correct option, to
        // leave room for its check.
        lay->setContentsMargins(back ? Spacing::m + kBadge + Spacing::m : Spacing::m, Spacing::s,
                                correct ? Spacing::m + IconSize::compact.width() + Spacing::s : Spacing::m,
                                Spacing::s);
        // The front has no badge, so the key goes into the text there, as in "B. Paris"; on the
        // back the badge shows the key and the text stands alone.
        _text = examLabel(back ? choice.text : choice.key + QStringLiteral(". ") + choice.text, this, px,
                          correct ? QFont::Bold : QFont::Normal);
        if (correct)
            setVariant(_text, Variant::success);
        lay->addWidget(_text, 1);
        // Keeps a one-line option tall enough for the badge with a small gap above and below it;
        // longer text can still make the box taller.
        setMinimumHeight(kBadge + 2 * Spacing::s);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = Theme::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor green = correctColour();
        // A pen is centred on the edge it draws, so the 2 px outline of the correct option reaches
        // 1 px beyond the rectangle. The inset of 1 keeps that half inside the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(_correct ? green : theme.divider, _correct ? 2 : 1));
        p.setBrush(_correct ? withAlpha(green, 20) : theme.card);
        p.drawRoundedRect(box, Radius::card, Radius::card);
        // The front needs only the frame; its label already carries the key.
        if (!_back)
            return;
        const QRectF badge(Spacing::m, (height() - kBadge) / 2.0, kBadge, kBadge);
        // The correct badge is a solid green disc without an outline, the others a thin ring with
        // nothing inside.
        p.setPen(_correct ? QPen(Qt::NoPen) : QPen(theme.divider, Stroke::hairline));
        p.setBrush(_correct ? green : Qt::transparent);
        p.drawEllipse(badge);
        QFont f = font();
        f.setPixelSize(TextSize::caption);
        f.setBold(true);
        p.setFont(f);
        p.setPen(_correct ? OnDark::text : theme.text);
        p.drawText(badge, Qt::AlignCenter, _key);
        if (_correct) {
            // Asking for the pixmap at the device pixel ratio keeps it sharp on scaled screens,
            // while the position is in logical pixels: in a box 60 high the 20 px check starts at
            // y = 20.
            const QPixmap check =
                Icons::materialPixmap(QStringLiteral("check_circle"), 20, green, devicePixelRatioF());
            p.drawPixmap(QPointF(width() - Spacing::m - 20, (height() - 20) / 2.0), check);
        }
    }

private:
    QString _key;
    bool _back;
    bool _correct;
    QLabel* _text;
};

} // namespace

// One animation serves all fades of this card. Its slots test each pointer, because the picture
// and the effects exist only while a fade is on.
FlashcardCard::FlashcardCard(QWidget* parent)
    : QWidget(parent)
    , _fade(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("flashcard"));
    setCursor(Qt::PointingHandCursor);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
    _fade->setDuration(kFadeMs);
    _fade->setStartValue(0.0);
    _fade->setEndValue(1.0);
    // The two opacities add up to 1. The animation is linear by default, so after 75 of its 300 ms
    // the new side is at 0.25 and the old picture at 0.75.
    connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const qreal t = v.toReal();
        if (_newEffect)
            _newEffect->setOpacity(t);
        if (_oldEffect)
            _oldEffect->setOpacity(1 - t);
    });
    // Runs when a fade reaches its end, not when it is stopped early, so show() does its own
    // clearing. Deleting the picture takes its effect with it, and setting a null effect makes the
    // widget delete the one it had; the pointers are cleared so that no later call uses them.
    connect(_fade, &QVariantAnimation::finished, this, [this] {
        delete _old;
        _old = nullptr;
        _oldEffect = nullptr;
        if (_side)
            _side->setGraphicsEffect(nullptr);
        _newEffect = nullptr;
    });
}

bool FlashcardCard::isFading() const {
    return _fade->state() == QAbstractAnimation::Running;
}

// Replaces the visible side, and hides QWidget::show() for this class. The order matters: the fade
// is decided and the old side is photographed while that side still exists, and only then is it
// deleted.
void FlashcardCard::show(const std::optional<QuestionRecord>& question, bool answerSide, bool wide,
                         bool fade) {
    _answerSide = answerSide;
    // A fade needs an old side to start from and a card on screen; without these, or with motion
    // turned off, the new side simply appears.
    fade = fade && motion::enabled() && _side && isVisible();
    // A call in the middle of a fade drops that fade and its picture first, so there is at most
    // one old picture. The effect of the old side is deleted with the side below, hence the
    // pointer is only cleared.
    _fade->stop();
    delete _old;
    _old = nullptr;
    _oldEffect = nullptr;
    _newEffect = nullptr;
    if (fade) {
        // A still picture stands in for the old side, so its widgets can go at once. It is outside
        // the layout and must be given the side's rectangle by hand.
        _old = new QLabel(this);
        _old->setPixmap(_side->grab());
        _old->setGeometry(_side->geometry());
        _oldEffect = new QGraphicsOpacityEffect(_old);
        _old->setGraphicsEffect(_oldEffect);
    }
    delete _side;
    _side = nullptr;
    // Without a question the card remains an empty panel, and the next call finds no old side to
    // fade from.
    if (!question)
        return;
    _side = answerSide ? _buildFlashcardBack(*question, wide) : _buildFlashcardFront(*question, wide);
    layout()->addWidget(_side);
    if (fade) {
        // The new side starts invisible, so it does not flash at full strength before the first
        // step. The picture is raised because the side just added lies above it.
        _newEffect = new QGraphicsOpacityEffect(_side);
        _newEffect->setOpacity(0);
        _side->setGraphicsEffect(_newEffect);
        _old->raise();
        _old->show();
        _fade->start();
    }
}

QWidget* FlashcardCard::_buildFlashcardFront(const QuestionRecord& question, bool wide) {
    return _buildSide(question, wide, false);
}

QWidget* FlashcardCard::_buildFlashcardBack(const QuestionRecord& question, bool wide) {
    return _buildSide(question, wide, true);
}

// Both sides: an icon and a heading, the question and its options (scrolling when they do not fit), and
// the hint. The answer side is green, its question a step smaller, and it sets the correct option apart.
QWidget* FlashcardCard::_buildSide(const QuestionRecord& question, bool wide, bool back) {
    // Made without a parent; show() adds it to the card's layout, which makes the card its owner.
    auto* side = new QWidget;
    side->setObjectName(back ? QStringLiteral("answerSide") : QStringLiteral("questionSide"));
    auto* lay = new QVBoxLayout(side);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(Spacing::m);
    const Theme& theme = Theme::current();
    const QColor colour = back ? correctColour() : (theme.dark ? theme.primaryLight : theme.primary);
    auto* icon = new QLabel(side);
    icon->setPixmap(Icons::materialPixmap(back ? QStringLiteral("lightbulb") : QStringLiteral("help_outline"),
                                          wide ? 48 : 36, colour, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    lay->addWidget(icon);
    QLabel* heading = examLabel(back ? QStringLiteral("Answer") : QStringLiteral("Question"), side,
                                wide ? 18 : 16, QFont::Bold);
    setVariant(heading, back ? Variant::success : Variant::primary);
    heading->setAlignment(Qt::AlignCenter);
    lay->addWidget(heading);

    QVBoxLayout* bl = nullptr;
    QWidget* body = nullptr;
    // Sets both body and bl, which the lines below rely on. The stretch gives the scrolling part
    // the spare height, so the icon, the heading and the hint stay in place when the options are
    // long.
    lay->addWidget(transparentColumn(side, body, bl, Spacing::s), 1);
    // The back is 2 px smaller than the front in either layout: 16 against 18 when wide, 14
    // against 16 when narrow.
    const int questionPx = back ? (wide ? 16 : 14) : (wide ? 18 : 16);
    QLabel* text = examLabel(questionText(question), body, questionPx, QFont::Medium);
    text->setObjectName(QStringLiteral("cardQuestion"));
    text->setAlignment(Qt::AlignCenter);
    bl->addWidget(text);
    bl->addSpacing(Spacing::s);
    // The answer is looked up only for the back. On the front it stays empty, so no option is
    // marked there and the solution cannot show early; a back without a known answer marks none
    // either.
    const std::optional<QString> correct = back ? correctAnswer(question) : std::nullopt;
    for (const QuestionChoice& c : questionChoices(question))
        bl->addWidget(new ChoiceBox(c, back, correct && *correct == c.key, wide ? 15 : 13, body));
    bl->addStretch(1);

    QLabel* hint =
        examLabel(back ? QStringLiteral("Tap to show question") : QStringLiteral("Tap to reveal answer"),
                  side, TextSize::body);
    QFont f = hint->font();
    f.setItalic(true);
    hint->setFont(f);
    setVariant(hint, Variant::secondary);
    hint->setAlignment(Qt::AlignCenter);
    lay->addWidget(hint);
    return side;
}

void FlashcardCard::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The uneven inset leaves room for the shadow, most of it below. A card of 400 by 300 gets a
    // panel of 388 by 286 at (6, 4).
    const QRectF box = QRectF(rect()).adjusted(6, 4, -6, -10);
    Elevation::paint(p, box, Radius::chip, Elevation::card);
    QPainterPath path;
    path.addRoundedRect(box, Radius::chip, Radius::chip);
    p.fillPath(path, theme.card);
    p.setPen(QPen(theme.divider, Stroke::hairline));
    p.drawPath(path);
}

// As with a button, dragging off the card before letting go cancels the tap.
void FlashcardCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

// The layout moves the side but does not know the fading picture, which has to follow by hand.
void FlashcardCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_old && _side)
        _old->setGeometry(_side->geometry());
}

// The session and the random source are kept as references and must outlive the view. The flagged
// hook is called without a test, already during construction, so it must be set; the other hooks
// may be empty.
FlashcardsView::FlashcardsView(FlashcardSession& session, QuizRandom& random, Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , _session(session)
    , _random(random)
    , _hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("flashcardsView"));
    const Theme& theme = Theme::current();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(Spacing::m, Spacing::m, Spacing::m, Spacing::m);
    lay->setSpacing(Spacing::s);

    auto* header = new QHBoxLayout;
    auto* counts = new QVBoxLayout;
    counts->setSpacing(0);
    _count = examLabel(QString(), this, TextSize::bodyLarge, QFont::Bold);
    _count->setObjectName(QStringLiteral("cardCount"));
    _flaggedOnlyText = examLabel(QStringLiteral("Flagged Cards Only"), this, TextSize::caption);
    _flaggedOnlyText->setObjectName(QStringLiteral("flaggedCardsOnly"));
    setVariant(_flaggedOnlyText, Variant::warning);
    counts->addWidget(_count);
    counts->addWidget(_flaggedOnlyText);
    header->addLayout(counts, 1);
    // Each call also appends the button to the header, so the order of the calls is the order on
    // screen.
    auto iconButton = [&](const QString& icon, const QString& tip, const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(Icons::material(icon, theme.text));
        b->setIconSize(IconSize::standard);
        b->setToolTip(tip);
        b->setCursor(Qt::PointingHandCursor);
        header->addWidget(b);
        return b;
    };
    connect(iconButton(QStringLiteral("shuffle"), QStringLiteral("Shuffle Flashcards"), "shuffleCards"),
            &QToolButton::clicked, this, &FlashcardsView::shuffle);
    connect(iconButton(QStringLiteral("list"), QStringLiteral("Back to List View"), "backToList"),
            &QToolButton::clicked, this, [this] {
                if (_hooks.backToList)
                    _hooks.backToList();
            });
    _flag = iconButton(QStringLiteral("outlined_flag"), QStringLiteral("Flag card"), "cardFlag");
    connect(_flag, &QToolButton::clicked, this, &FlashcardsView::_toggleFlagInFlashcards);
    lay->addLayout(header);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(Spacing::s);
    _flaggedChip = new QPushButton(QStringLiteral("Flagged Flashcards"), this);
    _flaggedChip->setObjectName(QStringLiteral("flaggedFlashcardsChip"));
    _flaggedChip->setCheckable(true);
    _flaggedChip->setCursor(Qt::PointingHandCursor);
    setVariant(_flaggedChip, Variant::chip);
    // Listens to clicked rather than toggled: redraw() sets the checked state from the session,
    // and that must not start another switch.
    connect(_flaggedChip, &QPushButton::clicked, this, &FlashcardsView::_toggleFlaggedFlashcards);
    chips->addWidget(_flaggedChip);
    auto* custom = new QPushButton(
        Icons::material(QStringLiteral("timer"), theme.dark ? theme.primaryLight : theme.primary, 18),
        QStringLiteral("Custom Session"), this);
    custom->setObjectName(QStringLiteral("customSessionButton"));
    custom->setCursor(Qt::PointingHandCursor);
    setVariant(custom, Variant::outlined);
    connect(custom, &QPushButton::clicked, this, [this] { _showCustomSessionDialog(); });
    chips->addWidget(custom);
    chips->addStretch(1);
    lay->addLayout(chips);

    _card = new FlashcardCard(this);
    connect(_card, &FlashcardCard::tapped, this, &FlashcardsView::turn);
    lay->addWidget(_card, 1);

    auto* nav = new QHBoxLayout;
    _previous = new QPushButton(Icons::material(QStringLiteral("arrow_back"), theme.onPrimary),
                                QStringLiteral("Previous"), this);
    _previous->setObjectName(QStringLiteral("previousCard"));
    _turn = new QPushButton(this);
    _turn->setObjectName(QStringLiteral("turnCard"));
    _next = new QPushButton(Icons::material(QStringLiteral("arrow_forward"), theme.onPrimary),
                            QStringLiteral("Next"), this);
    _next->setObjectName(QStringLiteral("nextCard"));
    // Reversing the direction puts the arrow after the word.
    _next->setLayoutDirection(Qt::RightToLeft);
    nav->addStretch(1);
    for (QPushButton* b : {_previous, _turn, _next}) {
        b->setCursor(Qt::PointingHandCursor);
        nav->addWidget(b);
        nav->addStretch(1);
    }
    connect(_previous, &QPushButton::clicked, this, &FlashcardsView::_previousFlashcard);
    connect(_turn, &QPushButton::clicked, this, &FlashcardsView::turn);
    connect(_next, &QPushButton::clicked, this, &FlashcardsView::_nextFlashcard);
    lay->addLayout(nav);
    // Must come last, since it writes to nearly all the widgets made above.
    redraw();
}

// Brings everything that depends on the session or the flags up to date, and shows the card
// without a fade. It is called after each change except a plain turn.
void FlashcardsView::redraw() {
    const std::vector<int>& flagged = _hooks.flagged();
    // The index counts from zero, so index 4 in a session of 20 reads "Card 5/20".
    _count->setText(QStringLiteral("Card %1/%2").arg(_session.currentIndex() + 1).arg(_session.size()));
    _flaggedOnlyText->setVisible(_session.flaggedOnly());
    // The position identifies the question in the flagged list and is not the index within the
    // session, which changes with the order of the cards.
    const int position = _session.currentPosition();
    const bool isFlagged = std::find(flagged.begin(), flagged.end(), position) != flagged.end();
    _flag->setIcon(isFlagged ? Icons::material(QStringLiteral("flag"), wrongColour())
                             : Icons::material(QStringLiteral("outlined_flag"), Named::grey));
    _flag->setToolTip(isFlagged ? QStringLiteral("Unflag card") : QStringLiteral("Flag card"));
    _flag->setProperty("flagged", isFlagged);
    _flaggedChip->setChecked(_session.flaggedOnly());
    // Enabled while something is flagged, or to switch flagged cards off again.
    _flaggedChip->setEnabled(!flagged.empty() || _session.flaggedOnly());
    // Only Previous is ever disabled; Next stays live on the last card because pressing it there
    // opens the completion dialog.
    _previous->setEnabled(_session.canGoPrevious());
    _turn->setText(_session.showAnswer() ? QStringLiteral("Show Question") : QStringLiteral("Show Answer"));
    _card->show(_session.currentQuestion(), _session.showAnswer(), _wide, false);
}

// The one place that asks for a fade. The count and the flag do not depend on the side shown, so
// only the button text and the card are renewed.
void FlashcardsView::turn() {
    _session.turn();
    _turn->setText(_session.showAnswer() ? QStringLiteral("Show Question") : QStringLiteral("Show Answer"));
    _card->show(_session.currentQuestion(), _session.showAnswer(), _wide, true);
}

// When the session reports that it cannot advance, the dialog opens and the view is left as it
// was.
void FlashcardsView::_nextFlashcard() {
    if (!_session._nextFlashcard()) {
        _showSessionCompleteDialog();
        return;
    }
    redraw();
}

void FlashcardsView::_previousFlashcard() {
    _session._previousFlashcard();
    redraw();
}

// A negative position means there is no card to flag. The hook receives the wanted state, the
// opposite of the present one, and redraw() then asks for the flagged list afresh.
void FlashcardsView::_toggleFlagInFlashcards() {
    const int position = _session.currentPosition();
    if (position < 0 || !_hooks.onFlagToggle)
        return;
    const std::vector<int>& flagged = _hooks.flagged();
    const bool isFlagged = std::find(flagged.begin(), flagged.end(), position) != flagged.end();
    _hooks.onFlagToggle(position, !isFlagged);
    redraw();
}

// The session changes first, so that the hook and the redraw both see the new one.
void FlashcardsView::_toggleFlaggedFlashcards() {
    _session._toggleFlaggedFlashcards(_hooks.flagged(), _random);
    if (_hooks.sessionChanged)
        _hooks.sessionChanged();
    redraw();
}

// Unlike the two calls that begin a new session, this does not tell the sessionChanged hook.
void FlashcardsView::shuffle() {
    _session.shuffle(_random);
    redraw();
}

void FlashcardsView::_startCustomFlashcardSession(int count) {
    _session._startCustomFlashcardSession(count, _hooks.flagged(), _random);
    if (_hooks.sessionChanged)
        _hooks.sessionChanged();
    redraw();
}

AlertDialog* FlashcardsView::_showCustomSessionDialog() {
    // The dialog may outlast this view, so its callback holds a guarded pointer and does nothing
    // once the view is gone.
    QPointer<FlashcardsView> self(this);
    return CustomFlashcardSessionDialog::showDialog(this, _session.available(_hooks.flagged()),
                                                    [self](int n) {
                                                        if (self)
                                                            self->_startCustomFlashcardSession(n);
                                                    });
}

void FlashcardsView::_showSessionCompleteDialog() {
    AlertDialog::showAlert(this, QStringLiteral("Session Complete"), sessionCompleteText(_session.size()),
                           {QStringLiteral("Continue")})
        ->setObjectName(QStringLiteral("sessionComplete"));
}

// The card is rebuilt only when the window crosses the limit: going from 590 to 610 rebuilds it,
// from 610 to 900 does not. A rebuild has no fade and ends one that is running.
void FlashcardsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = window()->width() > kFlashcardsWideWidth;
    if (wide != _wide) {
        _wide = wide;
        _card->show(_session.currentQuestion(), _session.showAnswer(), _wide, false);
    }
}

// The starting number is 20, or the largest stop if that is lower: a maximum of 12 starts at 12.
// It reads _steps, which must therefore stay declared before it.
CustomFlashcardSessionDialog::CustomFlashcardSessionDialog(int totalCards, QWidget* parent)
    : QWidget(parent)
    , _steps(SnapSteps::forAvailable(totalCards))
    , _numberOfCards(std::min(_steps.max, 20)) {
    setObjectName(QStringLiteral("customFlashcardSession"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(Spacing::s);
    _text = examLabel(QString(), this, TextSize::body, QFont::Bold);
    _text->setObjectName(QStringLiteral("numberText"));
    lay->addWidget(_text);
    _slider = new SnapSlider(_steps, _numberOfCards, this);
    lay->addWidget(_slider);
    QLabel* hint =
        examLabel(QStringLiteral("Choose between 5 and %1 cards").arg(_steps.max), this, TextSize::caption);
    hint->setObjectName(QStringLiteral("rangeHint"));
    setVariant(hint, Variant::secondary);
    lay->addWidget(hint);
    // Reads the member each time, so one helper serves both the first text and each move of the
    // slider. The connection keeps its own copy, as this local one ends with the constructor.
    const auto show = [this] {
        _text->setText(QStringLiteral("Number of cards: %1").arg(_numberOfCards));
    };
    connect(_slider, &SnapSlider::valueChanged, this, [this, show](int v) {
        _numberOfCards = v;
        show();
    });
    show();
}

AlertDialog* CustomFlashcardSessionDialog::showDialog(QWidget* anyWidgetInWindow, int totalCards,
                                                      std::function<void(int)> onStart) {
    auto* content = new CustomFlashcardSessionDialog(totalCards);
    auto* dialog =
        AlertDialog::showAlert(anyWidgetInWindow, QStringLiteral("Custom Flashcard Session"), content,
                               {QStringLiteral("Cancel"), QStringLiteral("Start Session")});
    dialog->setObjectName(QStringLiteral("customSessionDialog"));
    // The dialog has closed when the choice arrives; the count was read while it was open.
    auto count = std::make_shared<int>(content->numberOfCards());
    // The number lives in a shared value held by this connection and by the choice callback, so it
    // can be read without touching the content widget. If the slider last reported 35, the start
    // callback receives 35.
    connect(content->slider(), &SnapSlider::valueChanged, dialog, [count](int v) { *count = v; });
    // Choices are numbered in button order, so 1 is "Start Session"; any other index starts
    // nothing.
    dialog->setChoiceCallback([count, onStart = std::move(onStart)](int index) {
        if (index == 1 && onStart)
            onStart(*count);
    });
    return dialog;
}

} // namespace tolvanex
