/*
 * Lays out one question record as a read-only page: the question, a heading and one row per
 * choice, with a green tick on the choice whose key matches the recorded answer. All of it happens
 * in the constructor, which reads the record through questionText, questionChoices and
 * correctAnswer and keeps nothing of it. Font sizes and margins are picked once, from the window's
 * width at that moment.
 */
#include "ui/exam/questiondetailspage.h"

#include "core/exam/questionbank.h"
#include "ui/kit/icons.h"
#include "ui/kit/sizes.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>

namespace tolvanex {

QuestionDetailsPage::QuestionDetailsPage(const QuestionRecord& question, QWidget* parent)
    : Page(parent) {
    setObjectName("questionDetailsPage");
    setTitle(QStringLiteral("Question Answer"));
    const QWidget* win = parent ? parent->window() : nullptr;
    // Without a parent the width counts as 500, so the page takes the narrow sizes; 600 itself is
    // still narrow.
    const bool wide = (win ? win->width() : 500) > 600;

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    const int margin = wide ? 24 : 16;
    lay->setContentsMargins(margin, margin, margin, margin);
    lay->setSpacing(Spacing::m);

    auto* text = new QLabel(questionText(question), content);
    text->setObjectName("questionText");
    // Keeps Qt from reading angle brackets in a question as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = text->font();
    f.setPixelSize(wide ? TextSize::titleLarge : TextSize::titleSmall);
    f.setBold(true);
    text->setFont(f);
    lay->addWidget(text);

    auto* heading = new QLabel(QStringLiteral("Choices:"), content);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPixelSize(wide ? TextSize::titleSmall : TextSize::bodyLarge);
    heading->setFont(hf);
    lay->addWidget(heading);

    const std::optional<QString> correct = correctAnswer(question);
    int i = 0;
    for (const QuestionChoice& c : questionChoices(question)) {
        // With no recorded answer this is false for each choice, and all of them get the grey
        // circle.
        const bool right = correct && c.key == *correct;
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(content);
        icon->setObjectName(QStringLiteral("choiceIcon%1").arg(i));
        icon->setProperty("correct", right);
        icon->setPixmap(Icons::materialPixmap(right ? "check_circle" : "radio_button_unchecked", 22,
                                              right ? Named::green600 : Named::grey, devicePixelRatioF()));
        auto* option = new QLabel(c.key + QStringLiteral(". ") + c.text, content);
        // Counted up here, after the icon took the same number: the first row is choiceIcon0 and
        // choice0.
        option->setObjectName(QStringLiteral("choice%1").arg(i++));
        option->setTextFormat(Qt::PlainText);
        option->setWordWrap(true);
        QFont of = option->font();
        of.setPixelSize(wide ? TextSize::bodyLarge : TextSize::body);
        option->setFont(of);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(option, 1);
        lay->addLayout(row);
    }
    lay->addStretch(1);
    scroll->setWidget(content);
    setBody(scroll);
}

} // namespace tolvanex
