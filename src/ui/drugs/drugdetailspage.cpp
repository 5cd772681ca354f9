/*
 * Shows one drug record as labelled fields with copy buttons, a row of controls and an embedded
 * image search. The constructor settles the data set and the record, prepares the Egyptian record
 * if needed, then builds either the Egyptian or the Saudi layout. Both layouts and the controls
 * read what the constructor has set, so they must be built after it. The lists behind the buttons
 * are worked out on the click, and _openList turns them into a new page or a short notice.
 */
#include "ui/drugs/drugdetailspage.h"

#include "core/config/services.h"
#include "core/drugs/drugdetails.h"
#include "ui/common/favouriteheart.h"
#include "ui/drugs/druglistpage.h"
#include "ui/drugs/imagesearchpage.h"
#include "ui/kit/colours.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tolvanex {

namespace {

// On a wide window the fields stay together in the middle rather than far from their copy buttons.
constexpr int kFieldsMaxWidth = 720;

// Stands in where the page has no valid record. It is static so that the returned reference stays
// valid after the call.
const Json& emptyRecord() {
    static const Json empty = Json::object();
    return empty;
}

// The details box is dark in every theme: its labels are amber, its values and icons light.
QFrame* detailsBox(const char* objectName) {
    auto* box = new QFrame;
    box->setObjectName(QString::fromLatin1(objectName));
    setVariant(box, Variant::detailsBox);
    return box;
}

// A value that wraps at blanks and, where a word is wider than the row (a long name without blanks),
// anywhere inside it, so the label never grows past the window and the copy button beside it stays on
// screen. Plain text, in the label's style-sheet colour.
class WrappingLabel : public QLabel {
public:
    explicit WrappingLabel(const QString& text)
        : QLabel(text) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Height for width lets the layout give a row more height when the window narrows and the
        // value wraps onto more lines.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // The side margins come off before the text is laid out, and the top and bottom ones go back
    // onto the height. With margins of 10 all round, a label 200 wide wraps its text at 180 and
    // adds 20 to the height of the lines.
    int heightForWidth(int width) const override {
        const QMargins m = contentsMargins();
        return _layoutHeight(width - m.left() - m.right(), nullptr) + m.top() + m.bottom();
    }
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        // The extra pixel is slack for rounding: without it a text could wrap at its own natural
        // width.
        const int natural = fontMetrics().horizontalAdvance(text()) + 1;
        // Half the column, 360, caps the width asked for. A text 200 wide asks for 201, one 500
        // wide asks for 360 and the height of its wrapped lines, margins added to both. The
        // stretch in the row can still make the label wider.
        const int w = std::min(natural, kFieldsMaxWidth / 2) + m.left() + m.right();
        return QSize(w, heightForWidth(w));
    }
    // About four characters and one line are enough, whatever the text. A minimum taken from the
    // longest word would keep the row from shrinking and push the copy button out of view.
    QSize minimumSizeHint() const override {
        const QMargins m = contentsMargins();
        return QSize(fontMetrics().averageCharWidth() * 4 + m.left() + m.right(),
                     fontMetrics().height() + m.top() + m.bottom());
    }

protected:
    // Replaces QLabel's painting altogether. It runs the same layout as heightForWidth, so the
    // lines drawn are the ones the height was reserved for; a change to the wrapping belongs in
    // _layoutHeight, where both pick it up.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect r = contentsRect();
        QTextLayout layout;
        _layoutHeight(r.width(), &layout);
        layout.draw(&p, r.topLeft());
    }

private:
    // Lays the text out at width; the height it takes.
    int _layoutHeight(int width, QTextLayout* out) const {
        // Measuring passes null and uses this throwaway layout; paintEvent passes its own, because
        // it needs the finished lines to draw them.
        QTextLayout local;
        QTextLayout& layout = out ? *out : local;
        layout.setText(text());
        layout.setFont(font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width can reach zero or below once margins are taken off a very narrow label, so
            // a line is given at least one pixel.
            line.setLineWidth(std::max(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        // Line heights can be fractions. Rounding up keeps the last line whole: three lines of
        // 16.3 make 48.9 and take 49 pixels.
        return int(std::ceil(y));
    }
};

QLabel* label(const QString& text, const char* variant, bool wrap = false) {
    QLabel* l = wrap ? new WrappingLabel(text) : new QLabel(text);
    setVariant(l, variant);
    setTextSize(l, TextSize::body);
    // WrappingLabel draws its text without any selection highlight, so selecting with the mouse is
    // offered on the plain labels alone.
    if (!wrap)
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QScrollArea* scrolling(QWidget* content) {
    auto* area = new QScrollArea;
    // The content follows the width of the viewport, so wrapping values break anew on a resize
    // instead of running off to the side.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    setVariant(area, Variant::transparent);
    area->setWidget(content);
    return area;
}

} // namespace

// The text is fixed at construction: a click copies what was passed in here, not what a label
// beside the button shows at that moment.
CopyButton::CopyButton(const QString& text, QWidget* parent)
    : QToolButton(parent)
    , _text(text) {
    setObjectName("copyButton");
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIcon(Icons::material(QStringLiteral("content_copy"), kAmber));
    setIconSize(IconSize::compact);
    setToolTip(QStringLiteral("Copy"));
    connect(this, &QToolButton::clicked, this, [this] {
        QApplication::clipboard()->setText(_text);
        SnackBar::showMessage(this, QStringLiteral("Copied"), 500);
    });
}

// A null data set becomes an empty Egyptian one, and a record number outside the set becomes -1,
// which shows an empty record. With 10 records, 9 is kept while 10 and -3 both turn into -1. The
// range check reads _drugs, so _drugs has to be initialised before _record.
DrugDetailsPage::DrugDetailsPage(Services& services, DrugDataSetPtr dataSet, int record, QWidget* parent)
    : Page(parent)
    , _services(services)
    , _drugs(dataSet ? std::move(dataSet) : emptyDrugDataSet(DrugCountry::Egypt))
    , _record(record >= 0 && size_t(record) < _drugs->records.size() ? record : -1) {
    setObjectName("DrugDetailsPage");
    const bool egypt = _drugs->country == DrugCountry::Egypt;
    // This has to run before shownRecord, _egyptFields and _controls, which all read _prepared for
    // an Egyptian set.
    if (egypt)
        _prepared =
            egyptDetailsRecord(_record < 0 ? DrugRecord(emptyRecord()) : _drugs->records[size_t(_record)]);
    const DrugRecord shown = shownRecord();
    const QString name = drugName(_drugs->country, shown);
    setTitle(name);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    column->setSpacing(Spacing::s);
    if (egypt) {
        // The stretch factors share the height between the fields and the images: 3 to 2 here, 2
        // to 1 on the Saudi page. Of 600 pixels the images aim for 240 here and 200 there.
        column->addWidget(_egyptFields(), 3);
    } else {
        auto* upper = new QVBoxLayout;
        upper->setSpacing(Spacing::s);
        upper->addWidget(_saudiFields(), 1);
        upper->addWidget(_controls(false));
        column->addLayout(upper, 2);
    }
    _images = new ImageSearchPage(_services.config().imageSearchUrl, imageSearchQuery(name),
                                  ImageSearchPage::Shown::Embedded);
    column->addWidget(_images, egypt ? 2 : 1);
    setBody(body);
}

DrugDetailsPage::~DrugDetailsPage() = default;

// The one place that chooses between the prepared Egyptian record and the raw Saudi one, so the
// title, the heart and the searches for other drugs work from the same data. For an Egyptian set
// it is of use only once the constructor has filled _prepared.
DrugRecord DrugDetailsPage::shownRecord() const {
    if (_drugs->country == DrugCountry::Egypt)
        return _prepared;
    return _record < 0 ? DrugRecord(emptyRecord()) : _drugs->records[size_t(_record)];
}

QWidget* DrugDetailsPage::_egyptFields() {
    // Icons are paired with the rows of egyptDetailRows by position. A row added or moved there
    // needs the same change here, and a sixth row would need a sixth icon.
    static const char* const icons[] = {"local_pharmacy", "attach_money", "medical_services", "category",
                                        "business"};
    auto* box = detailsBox("detailsBox");
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(Spacing::l, Spacing::m, Spacing::s, Spacing::m);
    rows->setSpacing(Spacing::xs);
    const std::vector<DrugDetailRow> fields = egyptDetailRows(_prepared);
    for (size_t i = 0; i < fields.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(Spacing::s);
        auto* icon = new QLabel;
        // The pixel ratio is passed along so that the 20 pixel icon is drawn sharply on a high
        // density screen.
        icon->setPixmap(Icons::materialPixmap(QString::fromLatin1(icons[i]), 20, CopyButton::kAmber,
                                              devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        row->addWidget(label(fields[i].label, Variant::accent), 0, Qt::AlignVCenter);
        QLabel* value = label(fields[i].value, Variant::onDark, true);
        value->setObjectName(QStringLiteral("detailValue%1").arg(i));
        row->addWidget(value, 1, Qt::AlignVCenter);
        row->addWidget(new CopyButton(fields[i].value), 0, Qt::AlignVCenter);
        rows->addLayout(row);
    }
    // The buttons sit inside the box, below the rows.
    rows->addSpacing(Spacing::s);
    rows->addWidget(_controls(true));

    auto* column = new QWidget;
    column->setMaximumWidth(kFieldsMaxWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(Spacing::s);
    columnLayout->addWidget(box);
    auto* content = new QWidget;
    auto* centred = new QVBoxLayout(content);
    centred->setContentsMargins(0, 0, 0, 0);
    // The column takes the width up to its maximum of 720, and the stretches on both sides share
    // what is left. At 1000 pixels that leaves 140 on each side; below 720 the column fills the
    // row.
    auto* across = new QHBoxLayout;
    across->addStretch(0);
    across->addWidget(column, 1);
    across->addStretch(0);
    centred->addLayout(across);
    centred->addStretch(1);
    return scrolling(content);
}

// Unlike _egyptFields, this leaves the controls to the constructor, which puts them under the box,
// so they stay in view while the fields scroll.
QWidget* DrugDetailsPage::_saudiFields() {
    // The list scrolls inside the box, which stays put.
    auto* box = detailsBox("detailsBox");
    auto* frame = new QVBoxLayout(box);
    // One pixel is left free so that the scroll area does not cover the edge of the box.
    frame->setContentsMargins(1, 1, 1, 1);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(Spacing::l, Spacing::s, Spacing::s, Spacing::s);
    rows->setSpacing(Spacing::s);
    int i = 0;
    for (const DrugDetailRow& field : saudiDetailRows(shownRecord())) {
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(Spacing::xxs);
        texts->addWidget(label(field.label, Variant::accent, true));
        QLabel* value = label(field.value, Variant::onDark, true);
        value->setObjectName(QStringLiteral("detailValue%1").arg(i++));
        texts->addWidget(value);
        row->addLayout(texts, 1);
        auto* copy = new QToolButton;
        copy->setObjectName("copyButton");
        copy->setAutoRaise(true);
        copy->setCursor(Qt::PointingHandCursor);
        copy->setIcon(Icons::material(QStringLiteral("content_copy"), OnDark::text));
        copy->setToolTip(QStringLiteral("Copy"));
        // The text is captured by value, because field ends with its turn of the loop while the
        // click comes later.
        connect(copy, &QToolButton::clicked, this,
                [text = field.value] { QApplication::clipboard()->setText(text); });
        row->addWidget(copy, 0, Qt::AlignVCenter);
        rows->addLayout(row);
    }
    rows->addStretch(1);
    frame->addWidget(scrolling(content));
    return box;
}

// Builds the button row and sets _heart, so it is called once for a page. The flag adds the
// Similar button and also stands for being placed in the dark box; a caller that wants one without
// the other needs a second parameter.
QWidget* DrugDetailsPage::_controls(bool similar) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    if (similar) {
        auto* b = new QPushButton(QStringLiteral("Similar"));
        b->setObjectName("similarButton");
        connect(b, &QPushButton::clicked, this, &DrugDetailsPage::openSimilar);
        row->addWidget(b);
        row->addStretch(1);
    }
    auto* alternatives = new QPushButton(QStringLiteral("Alternatives"));
    alternatives->setObjectName("alternativesButton");
    connect(alternatives, &QPushButton::clicked, this, &DrugDetailsPage::openAlternatives);
    row->addWidget(alternatives);
    row->addStretch(1);

    auto* images = new QToolButton;
    images->setObjectName("imageSearchButton");
    images->setAutoRaise(true);
    images->setCursor(Qt::PointingHandCursor);
    // The Egyptian controls sit inside the dark details box: light icons there.
    const QColor iconColour = similar ? OnDark::text : QColor();
    images->setIcon(Icons::material(QStringLiteral("image_search"), iconColour));
    images->setIconSize(IconSize::standard);
    images->setToolTip(QStringLiteral("Image search"));
    connect(images, &QToolButton::clicked, this, &DrugDetailsPage::openImageSearch);
    row->addWidget(images);
    row->addStretch(1);

    const bool egypt = _drugs->country == DrugCountry::Egypt;
    const DrugRecord shown = shownRecord();
    // A record without a trade name has nothing to keep as a favourite.
    _heart = new FavouriteHeart(egypt ? egyptDrugHeart() : saudiDrugHeart(),
                                hasDrugName(_drugs->country, shown) ? drugName(_drugs->country, shown)
                                                                    : QString());
    _heart->setEnabled(hasDrugName(_drugs->country, shown));
    _heart->setOutlineColor(iconColour);
    row->addWidget(_heart);
    row->addStretch(1);
    return bar;
}

void DrugDetailsPage::openAlternatives() {
    _openList(QStringLiteral("Alternative Drugs"), drugAlternatives(*_drugs, shownRecord()),
              kNoAlternativesText);
}

void DrugDetailsPage::openSimilar() {
    _openList(QStringLiteral("Similar Drugs"), similarDrugs(*_drugs, shownRecord()), kNoSimilarText);
}

// The record numbers belong to _drugs, so the two are handed to the new page together. An empty
// list opens no page: the notice appears and the user stays here.
void DrugDetailsPage::_openList(const QString& title, std::vector<int> records, const QString& noneText) {
    if (records.empty()) {
        SnackBar::showMessage(this, noneText, kDrugNoticeMs);
        return;
    }
    Navigator::of(this)->push(new DrugListPage(_services, _drugs, DrugList{title, std::move(records)}));
}

// The query is taken from the embedded search rather than built again from the drug's name, so the
// full page searches for what _images holds at the click.
void DrugDetailsPage::openImageSearch() {
    Navigator::of(this)->push(new ImageSearchPage(_services.config().imageSearchUrl, _images->encodedQuery(),
                                                  ImageSearchPage::Shown::OwnPage));
}

Page* createDrugDetailsPage(Services& services, DrugDataSetPtr dataSet, int record) {
    return new DrugDetailsPage(services, std::move(dataSet), record);
}

} // namespace tolvanex
