/*
 * Shows the counts of the engine's untimed and timed quizzes in a dark dialog and lets the user
 * reset either or both. Each section is a snapshot made from the engine by _redraw, so a change to
 * the statistics shows after another _redraw. A menu choice goes to chooseReset, which asks first
 * and, once confirmed, resets the numbers through the engine and redraws. The kResets table drives
 * the menu, the question and the flags of a reset. The engine is held by reference and has to
 * outlive the dialog.
 */
#include "ui/exam/quizstatsdialog.h"

#include "core/exam/quizengine.h"
#include "core/exam/quizstats.h"
#include "ui/exam/examwidgets.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/colours.h"
#include "ui/kit/framedbox.h"
#include "ui/kit/icons.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace tolvanex {

namespace {

constexpr int kStatsWideWidth = 600;
constexpr int kSnackMs = 4000;

QLabel* whiteLabel(const QString& text, int px, QFont::Weight weight = QFont::Normal,
                   QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    setTextSize(l, px, weight);
    setVariant(l, Variant::onDark);
    return l;
}

// The view of a section without answers: a dark grey circle with an analytics icon and "No Data".
class EmptyStats : public QWidget {
public:
    explicit EmptyStats(QWidget* parent = nullptr)
        : QWidget(parent) {
        setObjectName(QStringLiteral("noData"));
        // paintEvent places the icon and the text at fixed offsets from the top, so they rely on
        // this size not changing.
        setFixedSize(ControlSize::statRing, ControlSize::statRing);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Named::grey700, Stroke::hairline));
        p.setBrush(Named::grey800);
        // A pen is centred on the outline, so the half-pixel inset keeps a line of 1 wholly inside
        // the widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        const QPixmap icon =
            Icons::materialPixmap(QStringLiteral("analytics"), 30, Named::grey, devicePixelRatioF());
        // Centred across: a width of 80 would put the 30-wide icon at x 25. It ends at y 48, just
        // above the text's band from 50 to 64.
        p.drawPixmap(QPointF((width() - 30) / 2.0, 18), icon);
        QFont f = font();
        f.setPixelSize(TextSize::tiny);
        p.setFont(f);
        p.setPen(Named::grey);
        p.drawText(QRectF(0, 50, width(), 14), Qt::AlignCenter, QStringLiteral("No Data"));
    }
};

// A legend entry: a coloured dot of 10 and a white text of 10.
QWidget* legendItem(const QColor& colour, const QString& text) {
    auto* w = new QWidget;
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(Spacing::xs);
    auto* dot = new QLabel(w);
    // Drawn at twice its size and then marked with a ratio of 2, so it shows as 10 by 10 and stays
    // smooth on dense displays.
    QPixmap pix(20, 20);
    pix.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is changed and handed on. The circle
        // uses the full 20 by 20 because the ratio is set afterwards.
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(0, 0, 20, 20));
    }
    pix.setDevicePixelRatio(2);
    dot->setPixmap(pix);
    lay->addWidget(dot);
    lay->addWidget(whiteLabel(text, 10, QFont::Normal, w));
    return w;
}

struct ResetEntry {
    QuizStatsDialog::Reset reset;
    const char* label;
    const char* what; // in the confirmation's question
    bool untimed;
    bool timed;
};

// The order here is the order of the menu, and the first entry is what entryOf falls back on. The
// two flags are passed to _resetStats as they stand, so All covers both kinds in one call.
const ResetEntry kResets[] = {
    {QuizStatsDialog::Reset::Quiz, "Reset Quiz Stats", "the quiz mode statistics", true, false},
    {QuizStatsDialog::Reset::Timed, "Reset Timed Stats", "the timed mode statistics", false, true},
    {QuizStatsDialog::Reset::All, "Reset All Stats", "all statistics", true, true},
};

const ResetEntry& entryOf(QuizStatsDialog::Reset reset) {
    for (const ResetEntry& e : kResets) {
        if (e.reset == reset)
            return e;
    }
    return kResets[0];
}

} // namespace

QuizStatsDialog::QuizStatsDialog(QWidget* anyWidgetInWindow, QuizEngine& engine)
    : FrostedDialog(anyWidgetInWindow)
    , _engine(engine) {
    setObjectName(QStringLiteral("quizStatsDialog"));
    setSurfaceColor(Named::blackSurface);
    setTint(Qt::transparent);
    setRadius(16);
    setBorder(Named::grey800, 1);
    QWidget* host = anyWidgetInWindow->window();
    _wide = host->width() > kStatsWideWidth;
    // A share of the window's width, capped by the panel size: a window of 1000 asks for 600, one
    // of 500 for 450. _wide is worked out once, so resizing the window later does not change it.
    setContentSize(QSize(qMin(PanelSize::wideDialog, qRound(host->width() * (_wide ? 0.6 : 0.9))),
                         PanelSize::dialog.height()));

    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    const int pad = _wide ? Spacing::xl : Spacing::l;
    lay->setContentsMargins(pad, pad, pad, pad);
    lay->setSpacing(Spacing::l);
    lay->addWidget(whiteLabel(QStringLiteral("Quiz Statistics"), _wide ? TextSize::headline : TextSize::title,
                              QFont::Bold, content));

    // Sets up _sections and _sectionsLayout, which _redraw fills, so it has to come before that
    // call.
    lay->addWidget(transparentColumn(content, _sections, _sectionsLayout, Spacing::l), 1);

    auto* bottom = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("Close"), content);
    close->setObjectName(QStringLiteral("closeButton"));
    setVariant(close, Variant::onDark);
    connect(close, &QPushButton::clicked, this, [this] { done(QVariant()); });
    setDefaultButton(close); // its only action
    bottom->addWidget(close);
    bottom->addStretch(1);
    _menu = new QToolButton(content);
    _menu->setObjectName(QStringLiteral("statsMenuButton"));
    _menu->setIcon(Icons::material(QStringLiteral("more_vert"), OnDark::text));
    _menu->setCursor(Qt::PointingHandCursor);
    auto* menu = new QMenu(_menu);
    menu->setObjectName(QStringLiteral("statsMenu"));
    for (const ResetEntry& e : kResets) {
        QAction* a = menu->addAction(QString::fromLatin1(e.label));
        connect(a, &QAction::triggered, this, [this, r = e.reset] { chooseReset(r); });
    }
    connect(_menu, &QToolButton::clicked, menu, [this, menu] {
        // Opens the menu above the button with their right edges level: for a button 32 wide and a
        // menu of 180 by 120 the offset is -148, -120.
        menu->popup(_menu->mapToGlobal(
            QPoint(_menu->width() - menu->sizeHint().width(), -menu->sizeHint().height())));
    });
    bottom->addWidget(_menu);
    lay->addLayout(bottom);
    setContent(content);
    _redraw();
}

QuizStatsDialog::~QuizStatsDialog() = default;

QuizStatsDialog* QuizStatsDialog::showStats(QWidget* anyWidgetInWindow, QuizEngine& engine) {
    auto* dialog = new QuizStatsDialog(anyWidgetInWindow, engine);
    dialog->open();
    return dialog;
}

QString QuizStatsDialog::resetDoneText(Reset reset) {
    switch (reset) {
    case Reset::Quiz:
        return QStringLiteral("Quiz statistics reset successfully");
    case Reset::Timed:
        return QStringLiteral("Timed statistics reset successfully");
    case Reset::All:
        break;
    }
    // All ends here after its break, as would a value outside the enumeration, so each path
    // returns a text.
    return QStringLiteral("All statistics reset successfully");
}

void QuizStatsDialog::chooseReset(Reset reset) {
    const ResetEntry& e = entryOf(reset);
    const QString title = QString::fromLatin1(e.label) + QLatin1Char('?');
    // The confirmation is answered later, when this dialog may be gone. The guarded pointer is
    // then null and the answer is dropped, so nothing is reset.
    QPointer<QuizStatsDialog> self(this);
    AlertDialog* confirm =
        AlertDialog::showAlert(this, title,
                               QStringLiteral("Are you sure you want to reset %1? This cannot be undone.")
                                   .arg(QLatin1String(e.what)),
                               {QStringLiteral("Cancel"), QStringLiteral("Reset")}, [self, reset](int index) {
                                   if (index != 1 || !self)
                                       return;
                                   const ResetEntry& chosen = entryOf(reset);
                                   self->_engine._resetStats(chosen.untimed, chosen.timed);
                                   self->_redraw();
                                   SnackBar::showMessage(self, resetDoneText(reset), kSnackMs);
                               });
    confirm->setObjectName(QStringLiteral("confirmReset"));
    confirm->setDestructiveAction(1);
}

void QuizStatsDialog::_redraw() {
    // The stretch at the end of the column has no widget, and deleting its null pointer does
    // nothing. The items are freed separately from the widgets they held.
    while (QLayoutItem* item = _sectionsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _sectionsLayout->addWidget(_buildStatsSection(QStringLiteral("Quiz Mode Statistics"),
                                                  StatsSection::of(_engine.quizStats()), false));
    _sectionsLayout->addWidget(_buildStatsSection(QStringLiteral("Timed Mode Statistics"),
                                                  StatsSection::of(_engine.timedStats()), true));
    // Added again because the loop above took it out with the sections; it keeps them at the top.
    _sectionsLayout->addStretch(1);
}

QWidget* QuizStatsDialog::_buildStatsSection(const QString& title, const StatsSection& s, bool timed) {
    // A box of near-black with a dark grey border and rounded corners.
    auto* box = new FramedBox([] { return FrameLook{Named::darkPage, Named::grey800, 1, 8}; });
    box->setObjectName(timed ? QStringLiteral("timedSection") : QStringLiteral("quizSection"));
    auto* lay = new QVBoxLayout(box);
    const int pad = _wide ? Spacing::l : Spacing::m;
    lay->setContentsMargins(pad, pad, pad, pad);
    lay->setSpacing(Spacing::m);
    lay->addWidget(whiteLabel(title, _wide ? TextSize::titleSmall : TextSize::bodyLarge, QFont::Bold, box));

    // A section without answers gets the placeholder instead of the pie, and its rows of numbers
    // still follow below.
    if (s.hasData()) {
        auto* chart = new QWidget(box);
        auto* cl = new QVBoxLayout(chart);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(Spacing::s);
        cl->addWidget(new StatsPie(double(s.correct), double(s.incorrect), _wide ? 100 : 80, chart), 0,
                      Qt::AlignHCenter);
        auto* legend = new QHBoxLayout;
        legend->setSpacing(_wide ? Spacing::l : Spacing::m);
        legend->addStretch(1);
        legend->addWidget(legendItem(correctColour(), QStringLiteral("Correct (%1)").arg(s.correct)));
        legend->addWidget(legendItem(wrongColour(), QStringLiteral("Incorrect (%1)").arg(s.incorrect)));
        legend->addStretch(1);
        cl->addLayout(legend);
        lay->addWidget(chart);
    } else {
        lay->addWidget(new EmptyStats(box), 0, Qt::AlignHCenter);
    }

    QList<QPair<QString, QString>> rows = {
        {QStringLiteral("Total Questions:"), QString::number(s.total)},
        {QStringLiteral("Correct Answers:"), s.correctText()},
        {QStringLiteral("Incorrect Answers:"), QString::number(s.incorrect)},
    };
    if (timed) {
        rows.append({QStringLiteral("Completed Sessions:"), QString::number(s.completed)});
        rows.append({QStringLiteral("Total Time Spent:"), formatTimeSpent(s.spent)});
    }
    const int px = _wide ? TextSize::body : TextSize::caption;
    for (const auto& [label, value] : rows) {
        auto* row = new QHBoxLayout;
        QLabel* l = whiteLabel(label, px, QFont::Normal, box);
        // Dims the caption to 70 percent, leaving the value beside it at full strength. The label
        // takes ownership of the effect.
        auto* effect = new QGraphicsOpacityEffect(l);
        effect->setOpacity(0.7);
        l->setGraphicsEffect(effect);
        QLabel* v = whiteLabel(value, px, QFont::Bold, box);
        // The caption without spaces and colon names the value: "Total Questions:" becomes
        // TotalQuestions. Both sections use the same names, so a lookup has to start from
        // quizSection or timedSection.
        v->setObjectName(QString(label).remove(QLatin1Char(' ')).remove(QLatin1Char(':')));
        row->addWidget(l);
        row->addStretch(1);
        row->addWidget(v);
        lay->addLayout(row);
    }
    return box;
}

} // namespace tolvanex
