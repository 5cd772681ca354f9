/*
 * Draws the state of a quiz engine and passes presses back to it. A press calls the engine, the
 * engine's changed signal runs _redraw, and _redraw picks one of four stacked screens and
 * refreshes it. Option rows and panel chips are kept across redraws until what they stand for
 * changes, so a widget under the pointer survives. Countdown ticks take a shorter path through
 * _redrawClock. The constructor has to build the clock, then the engine, then the screens before
 * the first _redraw.
 */
#include "ui/exam/quizpage.h"

#include "core/exam/quizengine.h"
#include "core/exam/timerquizclock.h"
#include "ui/exam/customquizdialog.h"
#include "ui/exam/examwidgets.h"
#include "ui/exam/quizstatsdialog.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/flowlayout.h"
#include "ui/kit/icons.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace tolvanex {

namespace {

constexpr int kWideWidth = 600;

// Sets the weight along with the size: leaving bold out makes the text normal again. Callers that
// resize a bold label, as _applyWidth does for the question, have to pass true each time.
void setPixelSize(QWidget* w, int px, bool bold = false) {
    QFont f = w->font();
    f.setPixelSize(px);
    f.setBold(bold);
    w->setFont(f);
}

QLabel* label(const QString& text, QWidget* parent, int px, bool bold = false) {
    auto* l = new QLabel(text, parent);
    // Question and option texts come from data, so plain text keeps angle brackets in them visible
    // instead of letting Qt take them for markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    setPixelSize(l, px, bold);
    return l;
}

// One option of the current question: a radio button and the option's text; a press anywhere on the
// row chooses it.
class OptionRow : public QFrame {
public:
    OptionRow(const QString& key, const QString& text, std::function<void(const QString&)> choose,
              QWidget* parent)
        : QFrame(parent)
        , _key(key)
        , _choose(std::move(choose)) {
        setObjectName(QStringLiteral("option_") + key);
        setCursor(Qt::PointingHandCursor);
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(Spacing::s, Spacing::tight, Spacing::s, Spacing::tight);
        radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("radio_") + key);
        // Each radio has its own row as parent, so Qt's grouping of sibling buttons could not link
        // the options. Which one is checked is set from the engine's selected answer in _redraw.
        radio->setAutoExclusive(false);
        text_ = label(text, this, 14);
        lay->addWidget(radio, 0, Qt::AlignTop);
        lay->addWidget(text_, 1);
        connect(radio, &QRadioButton::clicked, this, [this] { _choose(_key); });
    }
    QString key() const { return _key; }
    // Repaints when the tint differs and returns at once when it does not, since _redraw calls
    // this for each row whenever it shows a question.
    void setTint(OptionTint tint) {
        if (tint == _tint)
            return;
        _tint = tint;
        setProperty("tint", int(tint));
        update();
    }
    QRadioButton* radio;
    QLabel* text_;

protected:
    void paintEvent(QPaintEvent*) override {
        if (_tint == OptionTint::None)
            return;
        // Painted by the row itself, so the tint lies beneath the radio and the text, which are
        // child widgets drawn afterwards. A tint other than None and Correct takes the
        // wrong-answer colour.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), Radius::card, Radius::card);
        p.fillPath(path, withAlpha(_tint == OptionTint::Correct ? correctColour() : wrongColour(), 30));
    }

    // Acts on the press, without waiting for the release. A press on the text arrives here too,
    // because a plain label without links passes it on to its parent.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            _choose(_key);
    }

private:
    QString _key;
    std::function<void(const QString&)> _choose;
    OptionTint _tint = OptionTint::None;
};

} // namespace

QuizPage::QuizPage(QuestionBankPtr questions, QWidget* parent)
    : Page(parent) {
    setObjectName("quizPage");
    // The clock comes first because the engine takes it by reference. Its two callbacks read
    // _engine when they run, not now, so the member may still be null here but must be set before
    // the first tick.
    _clock =
        new TimerQuizClock([this] { _engine->countdownTick(); }, [this] { _engine->breakTimeUp(); }, this);
    _engine = new QuizEngine(std::move(questions), _random, *_clock, QString(), this);

    _stack = new QStackedWidget;
    _loading = _buildLoadingScreen();
    _empty = _buildEmptyScreen();
    _break = _buildBreakScreen();
    _question = _buildQuestionScreen();
    for (QWidget* w : {_loading, _empty, _break, _question})
        _stack->addWidget(w);
    setBody(_stack);

    auto* stats = addActionButton(Icons::material("analytics"), QStringLiteral("Show Statistics"),
                                  [this] { showStats(); });
    stats->setObjectName("showStatisticsButton");
    auto* reset = addActionButton(Icons::material("refresh"), QStringLiteral("Reset Progress"),
                                  [this] { showResetDialog(); });
    reset->setObjectName("resetProgressButton");

    connect(_engine, &QuizEngine::changed, this, &QuizPage::_redraw);
    // A second of the countdown changes its text and nothing else: the rows and chips under the
    // pointer stay as they are, so a press that spans a tick still lands.
    connect(_engine, &QuizEngine::remainingTimeChanged, this, &QuizPage::_redrawClock);
    connect(_engine, &QuizEngine::snackBar, this,
            [this](const QString& text, int ms) { SnackBar::showMessage(this, text, ms); });
    connect(_engine, &QuizEngine::resultsReady, this, &QuizPage::showQuizResults);
    // Drawn by hand once, as nothing has called _redraw yet. The four screens have to be built by
    // now.
    _redraw();
    // The state files are read once the page is up, as its start does.
    QTimer::singleShot(0, _engine, [this] { _engine->_initializeQuiz(); });
}

QuizPage::~QuizPage() {
    // The clock and the engine are children of this page and are deleted by the base class, after
    // members such as _random are already gone. Stopping the timers first keeps the countdown and
    // the break from running on into that teardown.
    _engine->stopTimers();
}

QWidget* QuizPage::_buildLoadingScreen() {
    auto* w = new QWidget;
    w->setObjectName("quizLoading");
    auto* lay = new QVBoxLayout(w);
    lay->addStretch(1);
    lay->addWidget(new CircularProgressIndicator(w), 0, Qt::AlignHCenter);
    auto* text = label(QStringLiteral("Loading Quiz..."), w, 16);
    text->setAlignment(Qt::AlignCenter);
    lay->addSpacing(Spacing::l);
    lay->addWidget(text);
    lay->addStretch(1);
    return w;
}

QWidget* QuizPage::_buildEmptyScreen() {
    auto* w = new QWidget;
    w->setObjectName("quizEmpty");
    auto* lay = new QVBoxLayout(w);
    lay->setSpacing(Spacing::m);
    lay->addStretch(1);
    auto* icon = new QLabel(w);
    icon->setPixmap(Icons::materialPixmap("quiz", 72, Theme::current().secondaryText, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    lay->addWidget(icon);
    auto* text = label(QuizEngine::kNoQuestions, w, 18, true);
    text->setObjectName("noQuestionsText");
    text->setAlignment(Qt::AlignCenter);
    lay->addWidget(text);
    lay->addStretch(1);
    return w;
}

QWidget* QuizPage::_buildBreakScreen() {
    auto* w = new QWidget;
    w->setObjectName("quizBreak");
    auto* lay = new QVBoxLayout(w);
    lay->setSpacing(Spacing::m);
    lay->addStretch(1);
    auto* cup = new QLabel(w);
    cup->setPixmap(Icons::materialPixmap("local_cafe", 96, Theme::current().primary, devicePixelRatioF()));
    cup->setAlignment(Qt::AlignCenter);
    lay->addWidget(cup);
    auto* title = label(QStringLiteral("Break Time!"), w, 24, true);
    auto* take = label(QStringLiteral("Take a %1 minute break").arg(QuizEngine::kBreakMinutes), w, 16);
    auto* next = label(
        QStringLiteral("Next break after %1 more questions").arg(QuizEngine::kAnswersBetweenBreaks), w, 14);
    setVariant(next, Variant::secondary);
    for (QLabel* l : {title, take, next}) {
        l->setAlignment(Qt::AlignCenter);
        lay->addWidget(l);
    }
    auto* end = new QPushButton(QStringLiteral("End Break Early"), w);
    end->setObjectName("endBreakButton");
    end->setCursor(Qt::PointingHandCursor);
    connect(end, &QPushButton::clicked, this, [this] { _engine->_endBreak(); });
    lay->addSpacing(Spacing::m);
    lay->addWidget(end, 0, Qt::AlignHCenter);
    lay->addStretch(1);
    return w;
}

// Creates the widgets empty; their texts, icons and enabled states are filled in by _redraw. The
// header, the buttons and the options panel sit outside the scroll area, so a long question
// scrolls between them.
QWidget* QuizPage::_buildQuestionScreen() {
    auto* w = new QWidget;
    w->setObjectName("quizQuestion");
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
    lay->setSpacing(Spacing::m);

    // Holds the countdown and the question counter together, and _redraw shows it in timed mode
    // only, so an untimed quiz has no counter either.
    _timerHeader = new QWidget(w);
    auto* th = new QVBoxLayout(_timerHeader);
    th->setContentsMargins(0, 0, 0, 0);
    _remaining = label(QString(), _timerHeader, 14, true);
    _remaining->setObjectName("remainingTime");
    setVariant(_remaining, Variant::error);
    _counter = label(QString(), _timerHeader, 14, true);
    _counter->setObjectName("questionCounter");
    th->addWidget(_remaining);
    th->addWidget(_counter);
    lay->addWidget(_timerHeader);

    auto* scroll = new QScrollArea(w);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* area = new QWidget;
    auto* al = new QVBoxLayout(area);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(Spacing::s);
    auto* qRow = new QHBoxLayout;
    _questionText = label(QString(), area, 18, true);
    _questionText->setObjectName("questionText");
    _questionText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _bookmark = new QToolButton(area);
    _bookmark->setObjectName("bookmarkButton");
    _bookmark->setAutoRaise(true);
    _bookmark->setIconSize(IconSize::standard);
    connect(_bookmark, &QToolButton::clicked, this, [this] { _engine->_toggleMarkForReview(); });
    qRow->addWidget(_questionText, 1);
    qRow->addWidget(_bookmark, 0, Qt::AlignTop);
    al->addLayout(qRow);
    // Empty until _rebuildOptions. It must be added to the area's layout before that, because the
    // rows take their parent from this layout's parentWidget().
    _optionsLayout = new QVBoxLayout;
    _optionsLayout->setSpacing(Spacing::tight);
    al->addLayout(_optionsLayout);
    _noOptions = label(QStringLiteral("This question has no options."), area, 14);
    _noOptions->setObjectName("noOptionsText");
    setVariant(_noOptions, Variant::secondary);
    al->addWidget(_noOptions);
    al->addStretch(1);
    scroll->setWidget(area);
    lay->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Spacing::l);
    _previous = new QPushButton(Icons::material("arrow_back", Theme::current().onPrimary),
                                QStringLiteral("Previous"), w);
    _previous->setObjectName("previousButton");
    _next = new QPushButton(Icons::material("arrow_forward", OnDark::text), QStringLiteral("Next"), w);
    _next->setObjectName("nextButton");
    _next->setLayoutDirection(Qt::RightToLeft); // the arrow after the text
    setVariant(_previous, Variant::infoFilled);
    setVariant(_next, Variant::successFilled);
    for (QPushButton* b : {_previous, _next}) {
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b, 1);
    }
    connect(_previous, &QPushButton::clicked, this, [this] { _engine->goToPreviousQuestion(); });
    connect(_next, &QPushButton::clicked, this, [this] { _engine->goToNextQuestion(); });
    lay->addLayout(buttons);

    _moreOptions = new QPushButton(w);
    _moreOptions->setObjectName("moreOptionsButton");
    _moreOptions->setCursor(Qt::PointingHandCursor);
    setVariant(_moreOptions, Variant::glassy);
    connect(_moreOptions, &QPushButton::clicked, this, &QuizPage::_toggleSpeedDial);
    lay->addWidget(_moreOptions);

    _speedDial = new QWidget(w);
    _speedDial->setObjectName("optionsPanel");
    _speedDialLayout = new FlowLayout(_speedDial, 12, 12);
    lay->addWidget(_speedDial);
    return w;
}

QWidget* QuizPage::_buildSpeedDialOption(const QColor& color, const QString& icon, const QString& label,
                                         std::function<void()> action, int count) {
    auto* chip = new ColourChip(color, icon, label, count);
    // The action runs while the panel still counts as open, so a changed signal raised inside it
    // can rebuild the chips during this very click. That is why _rebuildSpeedDial defers deleting
    // them.
    connect(chip, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        action();
        // The panel closes after every chip, whatever the action did.
        _isSpeedDialOpen = false;
        _redraw();
    });
    return chip;
}

void QuizPage::_toggleSpeedDial() {
    _isSpeedDialOpen = !_isSpeedDialOpen;
    _redraw();
}

void QuizPage::_rebuildSpeedDial() {
    QuizEngine& e = *_engine;
    // Built again only when its chips change: a chip under the pointer stays the one pressed.
    const QString shape = QStringLiteral("%1%2%3")
                              .arg(e.isRandomMode())
                              .arg(e.isTimedMode())
                              .arg(e.isReviewMode() ? -1 : e.reviewableCount());
    // The key joins random mode, timed mode and the count behind the review chip: random, untimed
    // and 5 to review gives 105, and review mode gives 10-1. A chip that depends on anything else
    // needs its condition added to the key, or the panel keeps the old chip.
    if (shape == _speedDialShape && _speedDialLayout->count() > 0)
        return;
    _speedDialShape = shape;
    while (QLayoutItem* item = _speedDialLayout->takeAt(0)) {
        // Later: the chip's own press may be what asked for the rebuild.
        if (QWidget* chip = item->widget()) {
            // Hidden at once, as deleteLater leaves the chip alive until control returns to the
            // event loop and it would otherwise show beside the new ones.
            chip->hide();
            chip->deleteLater();
        }
        delete item;
    }
    auto add = [this](QWidget* chip) {
        _speedDialLayout->addWidget(chip);
    };
    // This chip names the mode in force and a press switches to the other; the timer chip below
    // names what a press will do. Each lambda's e refers to the engine itself, so it stays valid
    // after this function returns.
    if (e.isRandomMode())
        add(_buildSpeedDialOption(Named::green600, "shuffle", "Random", [&e] { e.toggleRandomMode(); }));
    else
        add(_buildSpeedDialOption(Named::red600, "shuffle", "Sequential", [&e] { e.toggleRandomMode(); }));
    if (e.isTimedMode())
        add(_buildSpeedDialOption(Named::red600, "timer", "Stop Timer", [&e] { e.stopTimedMode(); }));
    else
        add(_buildSpeedDialOption(Named::orange600, "timer", "Timed Mode", [&e] { e.startTimedMode(); }));
    if (e.reviewableCount() > 0 && !e.isReviewMode())
        add(_buildSpeedDialOption(
            Named::orange600, "error_outline", "Review Incorrect", [&e] { e._startReviewMode(); },
            e.reviewableCount()));
    add(_buildSpeedDialOption(Named::blue600, "quiz", "Custom Quiz", [this] { _showCustomQuizDialog(); }));
    add(_buildSpeedDialOption(Named::purple600, "flash_on", "5-min Review", [&e] { e._startQuickReview(); }));
    add(_buildSpeedDialOption(Named::deepOrange600, "directions_run", "Marathon",
                              [&e] { e._startMarathonMode(); }));
}

// Replaces the rows with one per choice of the current question. The delete is immediate, unlike
// that of the chips, so this must not run while one of the rows is handling a press; _redraw calls
// it when the question has moved.
void QuizPage::_rebuildOptions() {
    for (QWidget* row : _optionRows)
        delete row;
    _optionRows.clear();
    const std::optional<QuestionRecord> question = _engine->currentQuestion();
    if (!question)
        return;
    for (const QuestionChoice& c : questionChoices(*question)) {
        auto* row = new OptionRow(
            c.key, c.text, [this](const QString& key) { _engine->selectAnswer(key); },
            _optionsLayout->parentWidget());
        // New rows take the current width class here, because _applyWidth restyles existing rows
        // and only when the class changes.
        setPixelSize(row->text_, _wide ? TextSize::bodyLarge : TextSize::body);
        _optionsLayout->addWidget(row);
        _optionRows << row;
    }
    _noOptions->setVisible(_optionRows.isEmpty());
}

// Checks the states in order: empty, loading or out of range, break, question. Each of the first
// three returns early, so the code after them relies on there being a current question and
// dereferences it.
void QuizPage::_redraw() {
    QuizEngine& e = *_engine;
    // An empty active list is said as such, under the app bar that leads back.
    const bool empty = !e.isLoading() && e.activeCount() == 0;
    setAppBarVisible(!e.isLoading() && (empty || !e.isOutOfRange()) && !e.isOnBreak());
    if (empty) {
        setTitle(e.title());
        _stack->setCurrentWidget(_empty);
        return;
    }
    if (e.isLoading() || e.isOutOfRange()) {
        // An index outside the list shows the loading view for a moment, while settleOutOfRange is
        // queued for a later pass of the event loop. Calling it directly could change the engine
        // from inside its own changed signal.
        _stack->setCurrentWidget(_loading);
        if (!e.isLoading())
            QTimer::singleShot(0, _engine, [this] { _engine->settleOutOfRange(); });
        return;
    }
    if (e.isOnBreak()) {
        _stack->setCurrentWidget(_break);
        return;
    }
    _stack->setCurrentWidget(_question);
    setTitle(e.title());

    const Theme& theme = Theme::current();
    _timerHeader->setVisible(e.isTimedMode());
    _redrawClock();
    // The index counts from 0: index 4 of 20 reads Question 5/20.
    _counter->setText(QStringLiteral("Question %1/%2").arg(e.currentIndex() + 1).arg(e.activeCount()));

    // The rows are rebuilt when either number moves. Both start at -2, so the first question shown
    // builds its rows; while they stay the same, a redraw just refreshes the checks and tints
    // below.
    if (_shownIndex != e.currentIndex() || _shownPosition != e.currentPosition()) {
        _shownIndex = e.currentIndex();
        _shownPosition = e.currentPosition();
        _rebuildOptions();
    }
    _questionText->setText(QStringLiteral("Q: ") + questionText(*e.currentQuestion()));
    const bool marked = e.isMarked();
    _bookmark->setIcon(marked ? Icons::material("bookmark", Named::orange600)
                              : Icons::material("bookmark_border", Named::grey));
    _bookmark->setToolTip(marked ? QStringLiteral("Unmark for Review") : QStringLiteral("Mark for Review"));
    for (QWidget* w : _optionRows) {
        auto* row = static_cast<OptionRow*>(w);
        // setChecked does not emit clicked, so this update cannot come back as a new choice.
        row->radio->setChecked(e.selectedAnswer() == row->key());
        row->setTint(e.optionTint(row->key()));
    }
    _previous->setEnabled(e.canGoPrevious());
    _next->setEnabled(e.canGoNext());
    _moreOptions->setText(_isSpeedDialOpen ? QStringLiteral("Close Options")
                                           : QStringLiteral("More Options"));
    _moreOptions->setIcon(Icons::material(_isSpeedDialOpen ? "close" : "more_horiz", theme.text));
    _speedDial->setVisible(_isSpeedDialOpen);
    // A closed panel is left as it is; the key comparison catches up with missed changes at the
    // next opening.
    if (_isSpeedDialOpen)
        _rebuildSpeedDial();
}

void QuizPage::_redrawClock() {
    _remaining->setText(QStringLiteral("Time Remaining: ") + _engine->remainingTimeText());
}

void QuizPage::showQuizResults(const QuizResults& results) {
    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(Spacing::s);
    const QStringList lines = results.lines();
    for (int i = 0; i < lines.size(); ++i) {
        auto* l = label(lines[i], content, 14, results.timed);
        l->setObjectName(QStringLiteral("resultLine%1").arg(i));
        // These positions rest on the order of results.lines(): in a timed quiz the third and
        // fourth lines are enlarged and coloured by pass or fail, and the fifth takes a box style.
        // Adding a line before them shifts the styling.
        if (results.timed && (i == 2 || i == 3)) {
            setPixelSize(l, i == 2 ? TextSize::titleSmall : TextSize::title, true);
            setVariant(l, results.passed() ? Variant::success : Variant::error);
        }
        if (results.timed && i == 4)
            setVariant(l, results.passed() ? Variant::successBox : Variant::errorBox);
        lay->addWidget(l);
    }
    AlertDialog::showAlert(this, results.title(), content, {QStringLiteral("OK")}, [this](int index) {
        // Only "OK" ends a timed quiz; closed any other way it stays on its last question.
        if (index == 0 && _engine->isTimedMode())
            _engine->stopTimedMode();
    });
}

void QuizPage::showStats() {
    QuizStatsDialog::showStats(this, *_engine);
}

void QuizPage::_showCustomQuizDialog() {
    CustomQuizDialog::Args args;
    args.currentSettings = _engine->customQuizSettings();
    args.questionCount = _engine->questions().size();
    args.flaggedCount = _engine->validCount(_engine->flaggedQuestions());
    args.incorrectCount = _engine->reviewableCount();
    // The callbacks are stored in the dialog's arguments and may be called later, so they hold a
    // guarded pointer that turns null if the engine is deleted first; a late call then does
    // nothing.
    QPointer<QuizEngine> engine(_engine);
    args.onSettingsChanged = [engine](const Json& settings) {
        if (engine)
            engine->setCustomQuizSettings(settings);
    };
    args.onStart = [engine] {
        if (engine)
            engine->_startCustomQuiz();
    };
    CustomQuizDialog::showDialog(this, std::move(args));
}

void QuizPage::showResetDialog() {
    auto* dialog =
        AlertDialog::showAlert(this, QStringLiteral("Reset Progress"),
                               QStringLiteral("Are you sure you want to reset current progress?"),
                               {QStringLiteral("Cancel"), QStringLiteral("Reset")}, [this](int index) {
                                   // The index is the button's place in the list above, 1 for
                                   // Reset. Cancel and any other index leave the progress alone.
                                   // setDestructiveAction below uses the same 1, so reordering the
                                   // buttons means changing both.
                                   if (index != 1)
                                       return;
                                   _engine->_resetProgress();
                                   SnackBar::showMessage(this, kResetDone, 4000);
                               });
    dialog->setDestructiveAction(1);
}

// Called on each resize, yet it restyles only when the width crosses the limit: 590 to 610 does,
// 610 to 900 does not. It measures the window, not the page, and needs _question to be built.
void QuizPage::_applyWidth() {
    const bool wide = window()->width() > kWideWidth;
    if (wide == _wide)
        return;
    _wide = wide;
    const int pad = wide ? 24 : 16;
    _question->layout()->setContentsMargins(pad, pad, pad, pad);
    setPixelSize(_questionText, wide ? TextSize::title : TextSize::titleSmall, true);
    setPixelSize(_remaining, wide ? TextSize::bodyLarge : TextSize::body, true);
    setPixelSize(_counter, wide ? TextSize::bodyLarge : TextSize::body, true);
    for (QWidget* w : _optionRows)
        setPixelSize(static_cast<OptionRow*>(w)->text_, wide ? TextSize::bodyLarge : TextSize::body);
}

void QuizPage::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    _engine->takeInStoredState();
}

void QuizPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    _applyWidth();
}

} // namespace tolvanex
