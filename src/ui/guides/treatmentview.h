#pragma once

// The treatment view of the disease screen: the chosen condition's prescription as one rich text, each
// line styled by how it begins (prescribed items, headings, the rest), in a rounded box with a yellow
// border that scrolls when the text is taller than the view. An empty text shows nothing at all.

#include "core/guides/diseasetreatment.h"

#include <QFrame>
#include <QTextCharFormat>

class QTextBrowser;

namespace tolvanex {

struct Theme;

class TreatmentView : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TreatmentView)
public:
    explicit TreatmentView(QWidget* parent = nullptr);
    ~TreatmentView() override;

    void setTreatmentText(const QString& text);
    QString treatmentText() const { return _text; }
    QTextBrowser* browser() const { return _browser; }

    // Yellow 700, as the prescribed lines and the frames of the guides use it.
    static inline const QColor kYellow700 = QColor::fromRgba(0xFFFBC02D);
    // How a line of each kind is drawn under theme. Prescribed lines are yellow at 15 px, headings bold
    // italic at 17 px in dark grey, the rest white at 14 px; on a light theme the white lines take the
    // theme's text colour and on a dark theme the headings a light grey, so that no line is drawn in the
    // background's own tone.
    static QTextCharFormat lineFormat(TreatmentLineKind kind, const Theme& theme);

private:
    QString _text;
    QTextBrowser* _browser;
};

} // namespace tolvanex
