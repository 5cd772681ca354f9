#include "ui/guides/treatmentview.h"

#include "ui/kit/theme.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

constexpr int kInnerMargin = 8;
constexpr int kRadius = 15;

} // namespace

TreatmentView::TreatmentView(QWidget* parent)
    : QFrame(parent)
    , _browser(new QTextBrowser(this)) {
    setObjectName("treatmentView");
    setStyleSheet(
        QStringLiteral(
            "#treatmentView { border: 1px solid %1; border-radius: %2px; background: transparent; }")
            .arg(kYellow700.name(QColor::HexArgb))
            .arg(kRadius));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(kInnerMargin, kInnerMargin, kInnerMargin, kInnerMargin);
    _browser->setObjectName("treatmentText");
    _browser->setFrameShape(QFrame::NoFrame);
    _browser->setOpenLinks(false);
    _browser->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; border: none; }"));
    _browser->viewport()->setAutoFillBackground(false);
    _browser->document()->setDocumentMargin(0);
    lay->addWidget(_browser);
    // Empty, the view shows nothing but keeps its place, so the toolbar stays at the bottom.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    setTreatmentText(QString());
}

TreatmentView::~TreatmentView() = default;

QTextCharFormat TreatmentView::lineFormat(TreatmentLineKind kind, const Theme& theme) {
    QTextCharFormat f;
    switch (kind) {
    case TreatmentLineKind::Prescribed:
        f.setForeground(kYellow700);
        f.setFontWeight(QFont::Normal);
        break;
    case TreatmentLineKind::Heading:
        f.setForeground(theme.dark ? QColor(0xBD, 0xBD, 0xBD) : QColor::fromRgba(0xFF3F3D3D));
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        break;
    case TreatmentLineKind::Plain:
        f.setForeground(theme.dark ? QColor(Qt::white) : theme.text);
        f.setFontWeight(QFont::Normal);
        break;
    }
    QFont font;
    font.setPixelSize(kind == TreatmentLineKind::Prescribed ? 15
                      : kind == TreatmentLineKind::Heading  ? 17
                                                            : 14);
    font.setWeight(static_cast<QFont::Weight>(f.fontWeight()));
    font.setItalic(f.fontItalic());
    f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    return f;
}

void TreatmentView::setTreatmentText(const QString& text) {
    _text = text;
    QTextDocument* doc = _browser->document();
    doc->clear();
    const QList<TreatmentLine> lines = treatmentLines(text);
    setVisible(!lines.isEmpty());
    QTextCursor cursor(doc);
    const Theme& theme = Theme::current();
    for (const TreatmentLine& line : lines)
        cursor.insertText(line.text, lineFormat(line.kind, theme));
    _browser->moveCursor(QTextCursor::Start);
}

} // namespace tolvanex
