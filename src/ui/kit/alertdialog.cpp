/*
 * Builds a modal panel from a title, a scrolling text or a content widget, and a row of buttons,
 * and reports which button ended it. The constructor makes the parts and hides the title and the
 * text until they are set; the static showAlert() functions fill them in and open the dialog. A
 * click ends the dialog with the button's index, which the choice callback receives as an int.
 * layoutPanel() computes the panel's size itself, from the parts that are showing and the size of
 * the window.
 */
#include "ui/kit/alertdialog.h"

#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tolvanex {

namespace {
// The panel's width stays between these two, except in a window too narrow for the lower one.
constexpr int minWidth = 280;
constexpr int maxWidth = 560;
constexpr int insetH = 40; // Material dialog insets from the window's edges
constexpr int insetV = 24;
} // namespace

AlertDialog::AlertDialog(QWidget* anyWidgetInWindow)
    : ModalOverlay(anyWidgetInWindow) {
    setObjectName("alertDialog");
    _layout = new QVBoxLayout(panel());
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);

    _title = new QLabel(panel());
    _title->setObjectName("dialogTitle");
    _title->setWordWrap(true);
    _title->setTextFormat(Qt::PlainText);
    setTextSize(_title, TextSize::title, QFont::Medium);
    _title->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, 0);
    _title->hide();
    _layout->addWidget(_title);

    _text = new QLabel(panel());
    _text->setObjectName("dialogText");
    _text->setWordWrap(true);
    _text->setTextFormat(Qt::PlainText);
    setTextSize(_text, TextSize::bodyLarge);
    setVariant(_text, Variant::secondary);
    // A long text scrolls instead of being cut off in a small window.
    _textScroll = new QScrollArea(panel());
    _textScroll->setObjectName("dialogTextScroll");
    _textScroll->setFrameShape(QFrame::NoFrame);
    _textScroll->setWidgetResizable(true);
    _textScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVariant(_textScroll, Variant::transparent);
    _textScroll->viewport()->setAutoFillBackground(false);
    _textScroll->setWidget(_text);
    // After setWidget, which clears the label's margins: a scrolling text keeps its side margins too.
    _text->setContentsMargins(Spacing::xl, Spacing::xl - Spacing::xs, Spacing::xl, Spacing::xl);
    // Ignored lets the text give up height below its size hint: when the window caps the panel,
    // the text shrinks and scrolls while the title and the buttons stay whole.
    _textScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    _textScroll->hide();
    _layout->addWidget(_textScroll, 1);

    _actionRow = new QWidget(panel());
    _actionRow->setObjectName("dialogActions");
    auto* row = new QHBoxLayout(_actionRow);
    row->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    row->setSpacing(Spacing::s);
    row->addStretch(1);
    _layout->addWidget(_actionRow);
}

AlertDialog::~AlertDialog() = default;

AlertDialog* AlertDialog::showAlert(QWidget* parent, const QString& title, const QString& text,
                                    const QStringList& actions, Choice onChoice) {
    auto* dialog = new AlertDialog(parent);
    dialog->setTitle(title);
    dialog->setText(text);
    dialog->setActions(actions);
    dialog->setChoiceCallback(std::move(onChoice));
    dialog->open();
    return dialog;
}

AlertDialog* AlertDialog::showAlert(QWidget* parent, const QString& title, QWidget* content,
                                    const QStringList& actions, Choice onChoice) {
    auto* dialog = new AlertDialog(parent);
    dialog->setTitle(title);
    dialog->setContent(content);
    dialog->setActions(actions);
    dialog->setChoiceCallback(std::move(onChoice));
    dialog->open();
    return dialog;
}

void AlertDialog::setTitle(const QString& title) {
    _title->setText(title);
    _title->setVisible(!title.isEmpty());
}

// While a content widget is set the text is stored but stays hidden.
void AlertDialog::setText(const QString& text) {
    _text->setText(text);
    _textScroll->setVisible(!text.isEmpty() && !_content);
}

// Wraps the widget in a holder that carries the margins, and _content then points to the holder:
// replacing it later deletes the holder along with the widget inside. Null removes the present
// content; the text stays hidden until setText() is called again.
void AlertDialog::setContent(QWidget* content) {
    if (_content)
        _content->deleteLater();
    _content = content;
    _textScroll->hide();
    if (!content)
        return;
    auto* holder = new QWidget(panel());
    auto* lay = new QVBoxLayout(holder);
    lay->setContentsMargins(Spacing::xl, Spacing::xl - Spacing::xs, Spacing::xl, Spacing::xl);
    lay->addWidget(content);
    _layout->insertWidget(_layout->indexOf(_actionRow), holder, 1);
    _content = holder;
}

// Buttons are told apart by their position in the list, which is what a click reports. The former
// buttons are deleted later, and the destructive mark goes with them, so setDestructiveAction()
// has to be called again after this.
void AlertDialog::setActions(const QStringList& actions) {
    auto* row = static_cast<QHBoxLayout*>(_actionRow->layout());
    for (QPushButton* b : std::as_const(_buttons))
        b->deleteLater();
    _buttons.clear();
    for (int i = 0; i < actions.size(); ++i) {
        auto* b = new QPushButton(actions[i], _actionRow);
        b->setObjectName(buttonObjectName(actions[i]));
        b->setCursor(Qt::PointingHandCursor);
        b->setFlat(true);
        b->setAutoDefault(false);
        setTextSize(b, TextSize::body);
        setVariant(b, Variant::text);
        connect(b, &QPushButton::clicked, this, [this, i] { done(i); });
        row->addWidget(b);
        _buttons.append(b);
    }
    _actionRow->setVisible(!actions.isEmpty());
    // Reset before the default is chosen: a former mark on index 1 would otherwise keep the last
    // of two new actions from becoming the default. With no actions the index below is -1 and no
    // button is the default.
    _destructive = -1;
    setDefaultAction(int(actions.size()) - 1);
}

void AlertDialog::setDefaultAction(int index) {
    if (index >= 0 && index == _destructive)
        return; // Enter keeps the data
    setDefaultButton(button(index));
}

// Moves Enter to the first other action. With "Cancel" and "Clear All" and index 1, the loop stops
// at 0 and Enter cancels; with a single action keep stays -1 and Enter has no button to press. An
// index without a button changes nothing.
void AlertDialog::setDestructiveAction(int index) {
    QPushButton* action = button(index);
    if (!action)
        return;
    _destructive = index;
    setVariant(action, Variant::danger);
    int keep = -1;
    for (int i = 0; i < _buttons.size() && keep < 0; ++i)
        if (i != index)
            keep = i;
    setDefaultAction(keep);
}

// Translates the overlay's result into an index: a valid value is read as an int, and an invalid
// one, a dismissal, becomes -1. An empty callback clears the result callback instead of being
// wrapped, since calling an empty std::function throws.
void AlertDialog::setChoiceCallback(Choice onChoice) {
    if (!onChoice) {
        setResultCallback({});
        return;
    }
    setResultCallback([fn = std::move(onChoice)](const QVariant& r) { fn(r.isValid() ? r.toInt() : -1); });
}

// Null for an index out of range, -1 included, which setDefaultAction() relies on to mean no
// default.
QPushButton* AlertDialog::button(int index) const {
    return _buttons.value(index, nullptr);
}

// Whatever is not an ASCII letter or digit is dropped, accented letters too: "Löschen" gives
// "buttonLschen".
QString AlertDialog::buttonObjectName(const QString& text) {
    static const QRegularExpression notWord(QStringLiteral("[^A-Za-z0-9]"));
    QString name = text;
    name.remove(notWord);
    return QStringLiteral("button") + name;
}

void AlertDialog::layoutPanel() {
    // As wide as the title, text and actions want on one line, within Material's limits and the window.
    int want = _actionRow->isVisibleTo(panel()) ? _actionRow->sizeHint().width() : 0;
    for (QLabel* label : {_title, _text}) {
        if (label->text().isEmpty() || (label == _text && _content))
            continue;
        int line = 0;
        for (const QString& part : label->text().split('\n'))
            line = qMax(line, label->fontMetrics().horizontalAdvance(part));
        // Adds 24 pixels on either side and 2 to spare. A longest line of 200 pixels wants 250 and
        // is raised to 280; one of 700 wants 750 and is cut to 560, where it wraps.
        want = qMax(want, line + 2 * 24 + 2);
    }
    if (_content)
        want = qMax(want, _content->sizeHint().width());
    // A window 400 wide leaves 320 after the insets, which then limits the panel even if the text
    // wants more. The floor of 120 holds in very narrow windows.
    const int available = qMax(120, width() - 2 * insetH);
    const int panelW = qMin(available, qBound(minWidth, want, maxWidth));
    int hfw = _actionRow->isVisibleTo(panel()) ? _actionRow->sizeHint().height() : 0;
    // isVisibleTo() asks whether the part itself is hidden within the panel, so the answer holds
    // even while the dialog is not on screen yet. The height depends on the width, which is why
    // the width is settled first.
    if (_title->isVisibleTo(panel()))
        hfw += _title->heightForWidth(panelW);
    if (_textScroll->isVisibleTo(panel()))
        hfw += _text->heightForWidth(panelW);
    if (_content)
        hfw +=
            _content->hasHeightForWidth() ? _content->heightForWidth(panelW) : _content->sizeHint().height();
    // Past this cap the parts no longer fit at full height, and a long text starts to scroll.
    const int panelH = qMin(hfw, height() - 2 * insetV);
    panel()->setGeometry((width() - panelW) / 2, (height() - panelH) / 2, panelW, panelH);
}

} // namespace tolvanex
