#pragma once

// The reading page's cards: the question cards its list paints, measured and drawn from one layout,
// and the pills of its header.

#include "core/exam/questionrecords.h"

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QRect>
#include <QStyledItemDelegate>
#include <vector>

namespace tolvanex {

class ReadingListModel;

// Above this window width the cards take larger padding and type, and the drawer is wider.
inline constexpr int kReadingWideWidth = 600;
// The reading page's accent: the primary, its light shade on dark themes.
QColor readingAccent();

// A pill with an icon and a text, painted in one colour (the header's chips).
class ReadingPill : public QLabel {
public:
    ReadingPill(const QString& icon, QColor colour, QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _icon;
    QColor _colour;
};

// A card's parts, laid out for one row width: the "Q n" badge, the question beside it, the bookmark
// button at the right, and the "Choices:" panel with one line per option. Measuring and painting share
// it, so a card is as tall as what it paints.
struct ReadingCardLayout {
    static constexpr int kOuterH = 8, kOuterTop = 6, kOuterBottom = 10; // the card inside its row
    static constexpr int kBadgeHeight = 26;
    static constexpr int kMark = 32; // the bookmark button's square
    static constexpr int kRing = 22;
    static constexpr int kOptionIndent = 32;
    static constexpr int kOptionMinHeight = 28;

    struct Option {
        QString key;
        QString text;
        bool correct;
        QRect textRect; // the row's option text; its ring sits left of it
        QRect lineRect;
    };

    QRect card, badge, question, mark, panel, heading;
    QString questionText;
    std::vector<Option> options;
    QFont badgeFont, questionFont, headingFont, optionFont, optionBoldFont;
    int height = 0;

    ReadingCardLayout(const QuestionRecord& record, int position, int rowWidth, bool wide, const QFont& base);

    QRectF ringRect(const Option& o) const {
        return QRectF(o.lineRect.left() + 2, o.lineRect.top() + (o.lineRect.height() - kRing) / 2.0, kRing,
                      kRing);
    }

    static int wrappedHeight(const QString& text, const QFont& font, int width) {
        return QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 20), kTextFlags, text).height();
    }
    static constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
};

// The bookmark button's square of a card in a row.
QRect readingMarkRect(const QRect& row, bool wide);

// Paints the question cards and measures them once per width: a growth of the window measures only
// the new cards, and only the cards on screen are painted.
class ReadingCardDelegate : public QStyledItemDelegate {
public:
    static constexpr int kLoadingRowHeight = 76; // 20 of padding around the indicator
    static constexpr int kFirstWidth = 480;

    ReadingCardDelegate(ReadingListModel* model, QObject* parent);

    void setWide(bool wide);
    bool wide() const { return _wide; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ReadingListModel* _model;
    bool _wide = false;
    mutable int _width = -1;
    mutable QHash<int, int> _heights; // by position, for _width and _wide
};

} // namespace tolvanex
