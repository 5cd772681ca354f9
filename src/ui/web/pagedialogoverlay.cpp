#include "ui/web/pagedialogoverlay.h"

#include "ui/kit/colours.h"
#include "ui/kit/style.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <limits>

namespace tolvanex {

namespace {

QString pageDialogTitle(const PageDialog& dialog) {
    const QString host = dialog.origin.host();
    if (dialog.kind == PageDialog::Kind::Leave)
        return QStringLiteral("Leave this page?");
    if (dialog.kind == PageDialog::Kind::NotAnswering)
        return QStringLiteral("This page does not answer");
    return host.isEmpty() ? QStringLiteral("This page says") : QStringLiteral("%1 says").arg(host);
}

// What the browser answered for the user, and why; nothing for a question the user answers.
QString pageDialogNote(const PageDialog& dialog) {
    QString why;
    switch (dialog.answeredBy) {
    case PageDialog::AnsweredBy::User:
        return {};
    case PageDialog::AnsweredBy::OtherQuestionWaiting:
        why = QStringLiteral("another page's question was waiting");
        break;
    case PageDialog::AnsweredBy::TabNotShown:
        why = QStringLiteral("its tab was not shown");
        break;
    case PageDialog::AnsweredBy::UserTurnedAway:
        why = QStringLiteral("you turned to another tab");
        break;
    }
    switch (dialog.kind) {
    case PageDialog::Kind::Alert:
        return QStringLiteral("The page went on without waiting: %1.").arg(why);
    case PageDialog::Kind::Leave:
        return QStringLiteral("Answered \"Stay\": %1.").arg(why);
    case PageDialog::Kind::Confirm:
    case PageDialog::Kind::Prompt:
    case PageDialog::Kind::NotAnswering:
        break;
    }
    return QStringLiteral("Answered \"Cancel\": %1.").arg(why);
}

} // namespace

PageDialogOverlay::PageDialogOverlay(QWidget* area)
    : QWidget(area) {
    setObjectName(QStringLiteral("pageDialog"));
    setFocusPolicy(Qt::StrongFocus);
    hide();
    _card = new QFrame(this); // always dark, as the white texts on it
    _card->setObjectName(QStringLiteral("pageDialogCard"));
    setVariant(_card, Variant::calcCard);
    auto* lay = new QVBoxLayout(_card);
    lay->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::m);
    lay->setSpacing(Spacing::s);
    _title = new QLabel(_card);
    _title->setObjectName(QStringLiteral("pageDialogTitle"));
    _title->setTextFormat(Qt::PlainText);
    setVariant(_title, Variant::darkPanelTitle);
    lay->addWidget(_title);
    _messageScroll = new QScrollArea(_card);
    _messageScroll->setFrameShape(QFrame::NoFrame);
    _messageScroll->setWidgetResizable(true);
    _messageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVariant(_messageScroll, Variant::transparent);
    _message = new QLabel;
    _messageScroll->setWidget(_message); // while empty, so that it is styled where it stays
    _message->setObjectName(QStringLiteral("pageDialogMessage"));
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setVariant(_message, Variant::onDark);
    lay->addWidget(_messageScroll);
    _note = new QLabel(_card);
    _note->setObjectName(QStringLiteral("pageDialogNote"));
    _note->setTextFormat(Qt::PlainText);
    _note->setWordWrap(true);
    setVariant(_note, Variant::onDarkSecondary);
    lay->addWidget(_note);
    _field = new QLineEdit(_card);
    _field->setObjectName(QStringLiteral("pageDialogField"));
    // A prompt's text is the page's and the user's, whole: a line edit would cut it at 32,767 characters.
    _field->setMaxLength(std::numeric_limits<int>::max());
    setVariant(_field, Variant::onDark);
    connect(_field, &QLineEdit::returnPressed, this, &PageDialogOverlay::accept);
    lay->addWidget(_field);
    // On a line of its own, above the answers: beside them its words would be cut on a narrow card.
    _suppress = new QPushButton(kSuppressText, _card);
    _suppress->setObjectName(QStringLiteral("pageDialogSuppress"));
    setVariant(_suppress, Variant::onDark);
    connect(_suppress, &QPushButton::clicked, this, [this] {
        Q_EMIT suppressRequested();
        reject();
    });
    lay->addWidget(_suppress, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("Cancel"), _card);
    _cancel->setObjectName(QStringLiteral("pageDialogCancel"));
    setVariant(_cancel, Variant::onDark);
    connect(_cancel, &QPushButton::clicked, this, &PageDialogOverlay::reject);
    row->addWidget(_cancel);
    _ok = new QPushButton(QStringLiteral("OK"), _card);
    _ok->setObjectName(QStringLiteral("pageDialogOk"));
    setVariant(_ok, Variant::onDarkOutlined);
    connect(_ok, &QPushButton::clicked, this, &PageDialogOverlay::accept);
    row->addWidget(_ok);
    lay->addLayout(row);
    area->installEventFilter(this);
    setGeometry(area->rect());
}

PageDialogOverlay::~PageDialogOverlay() = default;

QString PageDialogOverlay::title() const {
    return _title->text();
}

QString PageDialogOverlay::message() const {
    return _message->text();
}

QString PageDialogOverlay::note() const {
    return _note->isHidden() ? QString() : _note->text();
}

void PageDialogOverlay::showAnswered(PageDialog::AnsweredBy why) {
    if (!_open || !_asks)
        return;
    PageDialog answered = _shown;
    answered.answeredBy = why;
    showDialog(answered);
}

void PageDialogOverlay::showDialog(const PageDialog& dialog) {
    _shown = dialog;
    _title->setText(pageDialogTitle(dialog));
    QString text = dialog.kind == PageDialog::Kind::NotAnswering
                       ? QStringLiteral("It has not said whether it may be left. Leaving it may lose what "
                                        "it holds.")
                       : dialog.message;
    if (text.size() > kMaxMessageLength)
        text = text.left(kMaxMessageLength) + QChar(0x2026);
    _message->setText(text);
    const QString note = pageDialogNote(dialog);
    _note->setText(note);
    _note->setVisible(!note.isEmpty());
    _asks = dialog.answeredBy == PageDialog::AnsweredBy::User;
    _kind = dialog.kind;
    const bool question = _asks && dialog.kind != PageDialog::Kind::Alert;
    const bool notAnswering = dialog.kind == PageDialog::Kind::NotAnswering;
    const bool leave = dialog.kind == PageDialog::Kind::Leave || notAnswering;
    _ok->setText(_asks && leave ? QStringLiteral("Leave") : QStringLiteral("OK"));
    _cancel->setText(notAnswering ? QStringLiteral("Wait")
                     : leave      ? QStringLiteral("Stay")
                                  : QStringLiteral("Cancel"));
    _cancel->setVisible(question);
    const bool prompt = _asks && dialog.kind == PageDialog::Kind::Prompt;
    _field->setVisible(prompt);
    if (prompt) {
        _field->setText(dialog.defaultText);
        _field->selectAll();
    }
    _suppress->setVisible(dialog.number > 1 && !leave);
    const bool opening = !_open;
    _open = true;
    ensurePolished(); // measured in the style it shows in
    setGeometry(parentWidget()->rect());
    const int width = qMin(420, qMax(200, this->width() - 2 * Spacing::l));
    _card->setFixedWidth(width);
    // The message as tall as its lines, up to half the page; a longer one scrolls.
    const QMargins margins = _card->layout()->contentsMargins();
    const int textHeight =
        text.isEmpty() ? 0 : _message->heightForWidth(width - margins.left() - margins.right());
    _messageScroll->setFixedHeight(qMin(textHeight, qMax(PanelSize::leastMessage, this->height() / 2)));
    _messageScroll->setVisible(!text.isEmpty());
    QLayout* lay = _card->layout();
    lay->invalidate(); // rows shown or hidden above while the card was hidden: measured afresh
    const int wanted = lay->hasHeightForWidth() ? lay->heightForWidth(width) : lay->sizeHint().height();
    _card->setFixedHeight(qMin(wanted, qMax(PanelSize::leastCard, this->height() - 2 * Spacing::l)));
    _card->move((this->width() - _card->width()) / 2, (this->height() - _card->height()) / 3);
    show();
    raise();
    // A question that waits takes the keys, wherever they were (the address bar, the page, a tab): the
    // user answers it by keys as by the pointer, and they go back where they were once it is answered.
    // A dialog the browser answered itself takes them only from its own page.
    bool takes = _asks;
    for (QWidget* w = QApplication::focusWidget(); w && !takes && opening; w = w->parentWidget())
        takes = w->inherits("QWebEngineView") || w == this;
    if (!takes)
        return;
    QWidget* before = QApplication::focusWidget();
    if (opening && before && !isAncestorOf(before))
        _focusBefore = before;
    if (prompt)
        _field->setFocus(Qt::OtherFocusReason);
    else if (_asks && leave)
        _cancel->setFocus(Qt::OtherFocusReason); // leaving loses what was typed: the keys stay by default
    else
        _ok->setFocus(Qt::OtherFocusReason);
}

void PageDialogOverlay::accept() {
    if (!_open)
        return;
    const bool asked = _asks;
    const QString text = _field->text();
    dismiss();
    if (asked)
        Q_EMIT answered(true, text);
}

void PageDialogOverlay::reject() {
    if (!_open)
        return;
    const bool asked = _asks;
    dismiss();
    if (asked)
        Q_EMIT answered(false, QString());
}

void PageDialogOverlay::dismiss() {
    if (!_open)
        return;
    _open = false;
    _asks = false;
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    const QPointer<QWidget> before = std::exchange(_focusBefore, nullptr);
    if (!hadFocus)
        return;
    if (before && before->isVisible() && before->isEnabled())
        before->setFocus(Qt::OtherFocusReason);
    else
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

void PageDialogOverlay::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Named::lightScrim);
}

void PageDialogOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return never leaves a page, as leaving loses what was typed ("Leave" is a click or Space on it);
        // on another question it gives the answer that has the focus, OK when neither has.
        const bool stays = _kind == PageDialog::Kind::Leave || _kind == PageDialog::Kind::NotAnswering;
        if (_cancel->isVisible() && (stays || _cancel->hasFocus()))
            reject();
        else
            accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PageDialogOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept(); // the page under it takes no pointer while the dialog shows
}

bool PageDialogOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && _open) {
        setGeometry(parentWidget()->rect());
        _card->move((width() - _card->width()) / 2, (height() - _card->height()) / 3);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvanex
