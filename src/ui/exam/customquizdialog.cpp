/*
 * Collects the choices for a custom quiz and hands them to the caller through two callbacks. The
 * slider and the check boxes write into _choices, and _redraw() brings the number text and the
 * icons into line with it. startQuiz() sends those choices, while quickAction() builds settings of
 * its own from one count and leaves _choices alone. Both report the settings first and start
 * second, because onStart carries no arguments.
 */
#include "ui/exam/customquizdialog.h"

#include "ui/exam/examwidgets.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace tolvanex {

namespace {

// A check-box row: an icon, a title over a subtitle, and the box at the end; disabled without
// questions to include.
struct IncludeRow {
    QWidget* row;
    QCheckBox* box;
    QLabel* icon;
};

// Builds the row without a picture: the icon label gets only its object name here, and _redraw()
// later finds it by that name to paint it.
IncludeRow includeRow(const QString& title, int count, const QString& iconName, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, Spacing::xs, 0, Spacing::xs);
    lay->setSpacing(Spacing::m);
    auto* icon = new QLabel(row);
    icon->setObjectName(iconName);
    lay->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel* t = examLabel(title, row, TextSize::body, QFont::Medium);
    QLabel* sub = examLabel(QStringLiteral("%1 questions available").arg(count), row, TextSize::caption);
    setVariant(sub, Variant::secondary);
    texts->addWidget(t);
    texts->addWidget(sub);
    lay->addLayout(texts, 1);
    auto* box = new QCheckBox(row);
    lay->addWidget(box, 0, Qt::AlignVCenter);
    const bool enabled = count >= 1;
    // Disabling the row disables its check box with it, and _redraw() reads this same state to
    // grey the icon. A count of 0 disables the row, 1 is enough to enable it.
    row->setEnabled(enabled);
    return {row, box, icon};
}

} // namespace

// The initialisers run in the order the members are declared, so _args is filled first. The later
// ones read _args, not the parameter, which has been moved from by then.
CustomQuizDialog::CustomQuizDialog(Args args, QWidget* parent)
    : QWidget(parent)
    , _args(std::move(args))
    , _steps(SnapSteps::forAvailable(_args.questionCount))
    , _choices(CustomQuizChoices::from(_args.currentSettings)) {
    setObjectName(QStringLiteral("customQuizDialog"));
    // A bank smaller than the stored number: the dialog shows, and hands back, what the bank holds.
    _choices.numberOfQuestions = _steps.clamp(_choices.numberOfQuestions);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    _number = examLabel(QString(), this, TextSize::body, QFont::Bold);
    _number->setObjectName(QStringLiteral("numberText"));
    lay->addWidget(_number);
    lay->addSpacing(Spacing::s);
    // Given the clamped number, so the slider and _choices agree from the start.
    _slider = new SnapSlider(_steps, _choices.numberOfQuestions, this);
    connect(_slider, &SnapSlider::valueChanged, this, [this](int v) {
        _choices.numberOfQuestions = v;
        _redraw();
    });
    lay->addWidget(_slider);
    QLabel* hint = examLabel(QStringLiteral("Choose between 5 and %1 questions").arg(_steps.max), this,
                             TextSize::caption);
    hint->setObjectName(QStringLiteral("rangeHint"));
    setVariant(hint, Variant::secondary);
    lay->addWidget(hint);
    lay->addSpacing(Spacing::xl);

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("includeCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* cl = new QVBoxLayout(card);
    cl->setContentsMargins(Spacing::m, Spacing::m, Spacing::m, Spacing::m);
    cl->setSpacing(Spacing::s);
    cl->addWidget(examLabel(QStringLiteral("Include Questions:"), card, TextSize::body, QFont::Bold));
    const IncludeRow flagged =
        includeRow(QStringLiteral("Flagged Questions"), _args.flaggedCount, QStringLiteral("flagIcon"), card);
    const IncludeRow incorrect = includeRow(QStringLiteral("Incorrect Questions"), _args.incorrectCount,
                                            QStringLiteral("incorrectIcon"), card);
    _flagged = flagged.box;
    _flagged->setObjectName(QStringLiteral("includeFlagged"));
    _incorrect = incorrect.box;
    _incorrect->setObjectName(QStringLiteral("includeIncorrect"));
    // Set before the signals are connected: the stored choices are not written back, and _redraw()
    // does not run while the dialog is half built.
    _flagged->setChecked(_choices.includeFlagged);
    _incorrect->setChecked(_choices.includeIncorrect);
    connect(_flagged, &QCheckBox::toggled, this, [this](bool on) {
        _choices.includeFlagged = on;
        _redraw();
    });
    connect(_incorrect, &QCheckBox::toggled, this, [this](bool on) {
        _choices.includeIncorrect = on;
        _redraw();
    });
    cl->addWidget(flagged.row);
    cl->addWidget(incorrect.row);
    lay->addWidget(card);

    // Without flagged or incorrect questions the heading and divider are left out too, not just
    // the buttons.
    if (_args.flaggedCount > 0 || _args.incorrectCount > 0) {
        lay->addSpacing(Spacing::l);
        auto* line = new QFrame(this);
        line->setFixedHeight(1);
        setVariant(line, Variant::divider);
        lay->addWidget(line);
        lay->addSpacing(Spacing::s);
        lay->addWidget(examLabel(QStringLiteral("Quick Actions:"), this, TextSize::body, QFont::Bold));
        lay->addSpacing(Spacing::m);
        auto* quick = new QHBoxLayout;
        quick->setSpacing(Spacing::s);
        if (_args.flaggedCount > 0) {
            // The label shows at most kQuickActionMost, but quickAction() passes the full count on
            // to quickActionSettings().
            auto* b = new QPushButton(
                Icons::material(QStringLiteral("flag"), Theme::current().error, 18),
                QStringLiteral("Flagged Only (%1)").arg(qMin(_args.flaggedCount, kQuickActionMost)), this);
            b->setObjectName(QStringLiteral("flaggedOnlyQuick"));
            setVariant(b, Variant::outlined);
            connect(b, &QPushButton::clicked, this, [this] { quickAction(true); });
            // Equal stretch shares the width between two buttons; a single one fills the row.
            quick->addWidget(b, 1);
        }
        if (_args.incorrectCount > 0) {
            auto* b = new QPushButton(
                Icons::material(QStringLiteral("error_outline"), Theme::current().warning, 18),
                QStringLiteral("Incorrect Only (%1)").arg(qMin(_args.incorrectCount, kQuickActionMost)),
                this);
            b->setObjectName(QStringLiteral("incorrectOnlyQuick"));
            setVariant(b, Variant::outlined);
            connect(b, &QPushButton::clicked, this, [this] { quickAction(false); });
            quick->addWidget(b, 1);
        }
        lay->addLayout(quick);
    }
    // _redraw() goes through both check boxes to their rows, so it first runs here, when both have
    // been built and placed.
    _redraw();
}

// Creates the content without a parent and passes it to the alert. The returned dialog lets the
// caller reach it after it is shown.
AlertDialog* CustomQuizDialog::showDialog(QWidget* anyWidgetInWindow, Args args) {
    auto* content = new CustomQuizDialog(std::move(args));
    auto* dialog = AlertDialog::showAlert(anyWidgetInWindow, QStringLiteral("Create Custom Quiz"), content,
                                          {QStringLiteral("Cancel"), QStringLiteral("Start Quiz")});
    dialog->setObjectName(QStringLiteral("customQuizAlert"));
    // The callback can outlast the content, so it holds a guarded pointer that turns null when the
    // content is destroyed.
    QPointer<CustomQuizDialog> guard(content);
    dialog->setChoiceCallback([guard](int index) {
        // Indexes follow the order of the button texts above: 0 is "Cancel" and changes nothing, 1
        // is "Start Quiz". Reordering the buttons means changing this test.
        if (index == 1 && guard)
            guard->startQuiz();
    });
    return dialog;
}

// The settings must arrive before the start, or the quiz would begin with the earlier ones. A
// callback that was not supplied is skipped, and the other still runs.
void CustomQuizDialog::startQuiz() {
    if (_args.onSettingsChanged)
        _args.onSettingsChanged(_choices.toSettings());
    if (_args.onStart)
        _args.onStart();
}

// Ignores the slider and the check boxes. With 7 flagged questions, quickAction(true) reports
// quickActionSettings(7, true) and then starts.
void CustomQuizDialog::quickAction(bool flagged) {
    const int count = flagged ? _args.flaggedCount : _args.incorrectCount;
    if (_args.onSettingsChanged)
        _args.onSettingsChanged(quickActionSettings(count, flagged));
    if (_args.onStart)
        _args.onStart();
}

void CustomQuizDialog::_redraw() {
    const Theme& theme = Theme::current();
    _number->setText(QStringLiteral("Number of Questions: %1").arg(_choices.numberOfQuestions));
    const QColor disabled = theme.secondaryText;
    const auto icon = [&](QCheckBox* box, const QString& name, const QColor& on) {
        // Searches only the box's own row. The names must equal those given to includeRow(), since
        // the label found is used without a null check.
        auto* label = box->parentWidget()->findChild<QLabel*>(
            box == _flagged ? QStringLiteral("flagIcon") : QStringLiteral("incorrectIcon"));
        // A box can be checked from stored settings while its row is disabled for lack of
        // questions; the icon stays grey then.
        const bool lit = box->parentWidget()->isEnabled() && box->isChecked();
        label->setPixmap(Icons::materialPixmap(name, 24, lit ? on : disabled, devicePixelRatioF()));
    };
    icon(_flagged, QStringLiteral("flag"), theme.error);
    icon(_incorrect, QStringLiteral("error_outline"), theme.warning);
}

} // namespace tolvanex
