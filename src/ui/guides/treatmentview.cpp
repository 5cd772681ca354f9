/*
 * Turns a guide text into styled rich text. setTreatmentText splits the text by the view's rule,
 * and lineFormat gives each line its colour and font from the theme current at that moment. The
 * colours are written into the document as fixed values. panelFormat offers a similar style to
 * other panels and does not touch the view's own text.
 */
#include "ui/guides/treatmentview.h"

#include "core/guides/conditions.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tolvanex {

TreatmentView::TreatmentView(QWidget* parent, LineRule rule)
    : QFrame(parent)
    , _rule(rule)
    , _browser(new QTextBrowser(this)) {
    setObjectName("treatmentView");
    setVariant(this, Variant::amberFrame);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    _browser->setObjectName("treatmentText");
    _browser->setFrameShape(QFrame::NoFrame);
    // A clicked link must not make the browser load it in place of the treatment text.
    _browser->setOpenLinks(false);
    setVariant(_browser, Variant::transparentText);
    _browser->viewport()->setAutoFillBackground(false);
    _browser->document()->setDocumentMargin(0);
    lay->addWidget(_browser);
    // Empty, the view shows nothing but keeps its place, so the toolbar stays at the bottom.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    // Puts the view in its empty state. It comes after the size policy, so the view already keeps
    // its place when hidden.
    setTreatmentText(QString());
}

TreatmentView::~TreatmentView() = default;

QTextCharFormat TreatmentView::lineFormat(TreatmentLineKind kind, const Theme& theme) {
    QTextCharFormat f;
    switch (kind) {
    case TreatmentLineKind::Prescribed:
        // Yellow 700 reads on dark pages; on light ones it is deepened towards a brown amber.
        f.setForeground(readableTint(kYellow700, theme.background, theme.dark));
        f.setFontWeight(QFont::Normal);
        break;
    case TreatmentLineKind::Heading:
        f.setForeground(theme.dark ? Named::grey400 : Named::guideHeading);
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        break;
    case TreatmentLineKind::Plain:
        f.setForeground(theme.dark ? OnDark::text : theme.text);
        f.setFontWeight(QFont::Normal);
        break;
    }
    QFont font;
    font.setPixelSize(kind == TreatmentLineKind::Prescribed ? TextSize::prescribed
                      : kind == TreatmentLineKind::Heading  ? TextSize::treatmentHeading
                                                            : TextSize::body);
    font.setWeight(static_cast<QFont::Weight>(f.fontWeight()));
    font.setItalic(f.fontItalic());
    // Only the properties set on font are written: pixel size, weight and italics. The family is
    // left to the browser. The size goes through a QFont because QTextCharFormat has a setter for
    // point sizes but none for pixels.
    f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    return f;
}

// Takes the current theme itself, unlike lineFormat, but the caller names the background, because
// a panel may not lie on the page's own colour.
QTextCharFormat TreatmentView::panelFormat(bool heading, const QColor& background) {
    const Theme& theme = Theme::current();
    QTextCharFormat f;
    f.setForeground(heading ? readableTint(kYellow700, background, theme.dark)
                            : (theme.dark ? OnDark::text : theme.text));
    QFont font;
    font.setPixelSize(heading ? TextSize::title : TextSize::titleSmall);
    f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    return f;
}

// Replaces the whole content on every call. The text is kept as given for treatmentText, while the
// document holds the split lines.
void TreatmentView::setTreatmentText(const QString& text) {
    _text = text;
    QTextDocument* doc = _browser->document();
    doc->clear();
    const QList<TreatmentLine> lines =
        _rule == LineRule::Conditions ? conditionLines(text) : treatmentLines(text);
    setVisible(!lines.isEmpty());
    QTextCursor cursor(doc);
    const Theme& theme = Theme::current();
    // Nothing is inserted between lines, so any line break has to be part of line.text.
    for (const TreatmentLine& line : lines)
        cursor.insertText(line.text, lineFormat(line.kind, theme));
    // Shows the top of the new text, whatever the scroll position of the last one.
    _browser->moveCursor(QTextCursor::Start);
}

} // namespace tolvanex
