#pragma once

// The treatment view of the clinical guides: a chosen condition's prescription or treatment options as
// one rich text, each line styled by its kind (prescribed items, headings, the rest), in a rounded box
// with an amber border that scrolls when the text is taller than the view. An empty text shows nothing
// at all. The prescription pages and the conditions page split their texts into lines by rules of their
// own (treatmentLines, conditionLines).

#include "core/guides/diseasetreatment.h"
#include "ui/kit/colours.h"

#include <QFrame>
#include <QTextCharFormat>

class QTextBrowser;

namespace tolvanex {

struct Theme;

class TreatmentView : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TreatmentView)
public:
    enum class LineRule { Prescriptions, Conditions };

    explicit TreatmentView(QWidget* parent = nullptr, LineRule rule = LineRule::Prescriptions);
    ~TreatmentView() override;

    void setTreatmentText(const QString& text);
    QString treatmentText() const { return _text; }
    QTextBrowser* browser() const { return _browser; }

    // Yellow 700, as the prescribed lines and the frames of the guides use it.
    static inline const QColor kYellow700 = Named::yellow700;
    // How a line of each kind is drawn under theme. Prescribed lines are amber at 15 px, headings bold
    // italic at 17 px in dark grey, the rest white at 14 px. So that every line reads on the page's own
    // background: on a light theme the amber is deepened until it reads and the white lines take the
    // theme's text colour; on a dark theme the headings take a light grey.
    static QTextCharFormat lineFormat(TreatmentLineKind kind, const Theme& theme);
    // The lab panel and the lab reports: amber headings at 20 px over white texts at 18 px, with the
    // same care for light themes, on the given background.
    static QTextCharFormat panelFormat(bool heading, const QColor& background);

private:
    LineRule _rule;
    QString _text;
    QTextBrowser* _browser;
};

} // namespace tolvanex
