/*
 * Downloads a leaflet into memory, opens it as a PDF and shows it in a view that can be zoomed and
 * turned. The page is a stack of three panels: progress, error and viewer. _loadPdf starts a
 * download, the loader's signals drive _showProgress and _onLoaded, and _onLoaded hands the bytes
 * to the document through _buffer. The document then reports Ready or Error to _onDocumentStatus,
 * which shows the controls or the error panel, and Retry starts again at _loadPdf. Resizing,
 * rotating and loading all pass through _layoutViewer, which ends in _applyZoom.
 */
#include "ui/drugs/leafletviewerpage.h"

#include "core/config/appconfig.h"
#include "core/drugs/leafletloader.h"
#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tolvanex {

namespace {

constexpr int kRingDiameter = 96;
constexpr int kRingStroke = 8;

QString describe(QPdfDocument::Error error) {
    switch (error) {
    case QPdfDocument::Error::None:
        return QStringLiteral("No error");
    case QPdfDocument::Error::Unknown:
        return QStringLiteral("Unknown error");
    case QPdfDocument::Error::DataNotYetAvailable:
        return QStringLiteral("Data not yet available");
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("File not found");
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("Invalid PDF structure");
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("Invalid password");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("Unsupported security scheme");
    }
    // Reached only by a value outside the enumerators listed above.
    return QStringLiteral("Unknown error");
}

QLabel* whiteLabel(int size, QFont::Weight weight) {
    auto* label = new QLabel;
    setVariant(label, Variant::onDark);
    setTextSize(label, size, weight);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// A ring filled to a fraction, in white on the theme's canvas colour.
class ProgressRing : public QWidget {
public:
    explicit ProgressRing(QWidget* parent = nullptr)
        : QWidget(parent) {
        setFixedSize(kRingDiameter, kRingDiameter);
    }
    // Clamped, so a fraction outside 0 to 1 draws an empty or a full ring and never more than one
    // turn.
    void setFraction(double f) {
        _fraction = std::clamp(f, 0.0, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen paints half its width on either side of the line. Moving the circle in by 8 / 2 =
        // 4 pixels leaves a diameter of 88 and keeps the stroke inside the 96-pixel widget.
        const QRectF r = QRectF(rect()).adjusted(kRingStroke / 2.0, kRingStroke / 2.0, -kRingStroke / 2.0,
                                                 -kRingStroke / 2.0);
        p.setPen(QPen(Theme::current().background, kRingStroke));
        p.drawEllipse(r);
        p.setPen(QPen(OnDark::text, kRingStroke, Qt::SolidLine, Qt::FlatCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc therefore starts at the top (90 * 16) and a negative span runs clockwise: a fraction
        // of 0.25 gives -1440, a quarter turn.
        p.drawArc(r, 90 * 16, -int(std::lround(_fraction * 360 * 16)));
    }

private:
    double _fraction = 0;
};

LeafletViewerPage::LeafletViewerPage(HttpClient& http, Clock& clock, const AppConfig& config,
                                     QString leafletAddress, QWidget* parent)
    : Page(parent)
    , _address(std::move(leafletAddress))
    , _password(config.leafletPassword) {
    setObjectName(QStringLiteral("LeafletViewerPage"));
    setTitle(QStringLiteral("Leaflet Viewer"));
    _loader = new LeafletLoader(http, clock, config.leafletFallbackBase, this);
    connect(_loader, &LeafletLoader::changed, this, &LeafletViewerPage::_showProgress);
    connect(_loader, &LeafletLoader::finished, this, &LeafletViewerPage::_onLoaded);

    // Created before the panels, because _buildViewer hands it to the PDF view.
    _document = new QPdfDocument(this);
    connect(_document, &QPdfDocument::statusChanged, this, &LeafletViewerPage::_onDocumentStatus);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("leafletBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    setVariant(body, Variant::viewerBackdrop);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    _stack = new QStackedWidget;
    // The order fixes the indices used elsewhere: 0 progress, 1 error, 2 viewer. setCurrentIndex
    // calls and viewing() depend on it.
    _stack->addWidget(_buildProgress());
    _stack->addWidget(_buildError());
    _stack->addWidget(_buildViewer());
    layout->addWidget(_stack);
    _controls = _buildControlBar();
    // The bar is a child of the body but in no layout, so it floats over the stack; resizeEvent
    // gives it its place.
    _controls->setParent(body);
    _controls->hide();
    setBody(body);
    // Comes last, since it uses the stack, the controls, the document and the loader.
    _loadPdf();
}

// The document reads from _buffer, a member that is destroyed before the page's child objects are.
// Closing the document here ends that use while the buffer still exists.
LeafletViewerPage::~LeafletViewerPage() {
    _document->close();
}

QWidget* LeafletViewerPage::_buildProgress() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->addStretch(1);
    _ring = new ProgressRing;
    _ring->setObjectName(QStringLiteral("progressRing"));
    _busy = new CircularProgressIndicator;
    _busy->setColor(OnDark::text);
    _busy->setStrokeWidth(kRingStroke);
    // 96 - 8 = 88, the same diameter as the ring's circle, so the two match when one replaces the
    // other.
    _busy->setDiameter(kRingDiameter - kRingStroke);
    _busy->hide();
    column->addWidget(_ring, 0, Qt::AlignHCenter);
    column->addWidget(_busy, 0, Qt::AlignHCenter);
    column->addSpacing(Spacing::l);
    _percent = whiteLabel(TextSize::bodyLarge, QFont::Bold);
    _percent->setObjectName(QStringLiteral("percent"));
    column->addWidget(_percent);
    column->addSpacing(Spacing::l);
    _status = whiteLabel(TextSize::bodyLarge, QFont::Normal);
    _status->setObjectName(QStringLiteral("status"));
    column->addWidget(_status);
    column->addStretch(1);
    return panel;
}

QWidget* LeafletViewerPage::_buildError() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(Spacing::xl, 0, Spacing::xl, 0);
    column->addStretch(1);
    _errorLabel = whiteLabel(TextSize::bodyLarge, QFont::Normal);
    _errorLabel->setObjectName(QStringLiteral("errorText"));
    _errorLabel->setWordWrap(true);
    column->addWidget(_errorLabel);
    column->addSpacing(Spacing::l);
    _retry = new QPushButton(QStringLiteral("Retry"));
    _retry->setObjectName(QStringLiteral("retry"));
    connect(_retry, &QPushButton::clicked, this, &LeafletViewerPage::_loadPdf);
    column->addWidget(_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return panel;
}

QWidget* LeafletViewerPage::_buildViewer() {
    // The viewer sits in a graphics scene so that the whole box can turn about its centre.
    auto* scene = new QGraphicsScene(this);
    _stage = new QGraphicsView(scene);
    _stage->setObjectName(QStringLiteral("leafletStage"));
    _stage->setFrameShape(QFrame::NoFrame);
    // The scene is kept exactly as large as the viewport, so the stage has nothing to scroll;
    // scrolling happens inside the PDF view.
    _stage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _stage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVariant(_stage, Variant::viewerBackdrop);
    _stage->setRenderHint(QPainter::SmoothPixmapTransform);
    _view = new QPdfView;
    _view->setObjectName(QStringLiteral("pdfView"));
    _view->setFrameShape(QFrame::NoFrame);
    _view->setDocument(_document);
    _view->setPageMode(QPdfView::PageMode::MultiPage);
    // Only in Custom mode does the view use the factor _applyZoom sets; the fitting modes work out
    // their own.
    _view->setZoomMode(QPdfView::ZoomMode::Custom);
    _view->setPageSpacing(Spacing::s);
    // The larger bottom margin lets the end of the last page scroll clear of the control bar that
    // floats over it.
    _view->setDocumentMargins(QMargins(Spacing::s, Spacing::s, Spacing::s, PanelSize::viewerControlsRoom));
    // The PDF view paints around its pages in the palette's Dark role: the backdrop the sheet gave the stage.
    _stage->ensurePolished();
    QPalette pal = _view->palette();
    pal.setColor(QPalette::Dark, _stage->palette().color(QPalette::Window));
    _view->setPalette(pal);
    // The view was made without a parent because a scene embeds only top-level widgets. The proxy
    // owns it from here on, and _layoutViewer sizes and turns the proxy, not the view.
    _proxy = scene->addWidget(_view);
    return _stage;
}

QWidget* LeafletViewerPage::_buildControlBar() {
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("leafletControls"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    // The actions pass on unchecked targets, as jumpToPage and setZoomLevel clamp them: "Previous
    // page" on page 0 asks for -1 and stays on 0.
    const struct {
        const char* name;
        const char* icon;
        const char* tip;
        std::function<void()> action;
    } buttons[] = {
        {"firstPage", "first_page", "First page",
         [this] {
             jumpToPage(0);
         }},
        {"previousPage", "navigate_before", "Previous page",
         [this] {
             jumpToPage(currentPage() - 1);
         }},
        {"nextPage", "navigate_next", "Next page",
         [this] {
             jumpToPage(currentPage() + 1);
         }},
        {"lastPage", "last_page", "Last page",
         [this] {
             jumpToPage(_document->pageCount() - 1);
         }},
        {"zoomIn", "zoom_in", "Zoom in",
         [this] {
             setZoomLevel(_zoom + kZoomStep);
         }},
        {"zoomOut", "zoom_out", "Zoom out",
         [this] {
             setZoomLevel(_zoom - kZoomStep);
         }},
        {"rotateLeft", "rotate_left", "Rotate left",
         [this] {
             _rotatePdf(false);
         }},
        {"rotateRight", "rotate_right", "Rotate right",
         [this] {
             _rotatePdf(true);
         }},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton;
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setIcon(Icons::material(QString::fromLatin1(b.icon), OnDark::text));
        button->setIconSize(IconSize::standard);
        setVariant(button, Variant::roundIcon);
        button->setFixedSize(ControlSize::iconButton, ControlSize::iconButton);
        // connect keeps its own copy of the action, so the click still works after this local
        // table is gone.
        connect(button, &QToolButton::clicked, this, b.action);
        row->addWidget(button);
        row->addStretch(1);
    }
    row->takeAt(row->count() - 1); // no stretch after the last button
    setVariant(bar, Variant::viewerControls);
    return bar;
}

// True as soon as the downloaded bytes are handed to the document, which is before the document
// has reported Ready.
bool LeafletViewerPage::viewing() const {
    return _stack->currentIndex() == 2;
}

int LeafletViewerPage::currentPage() const {
    return _view->pageNavigator()->currentPage();
}

// Starts or restarts the download, from the constructor and from Retry. The document is closed
// before the buffer it reads from, and the buffer before its data is replaced, since QBuffer
// refuses new data while open. The rotation is kept across a reload; the zoom is reset in
// _onLoaded.
void LeafletViewerPage::_loadPdf() {
    _error.clear();
    _document->close();
    _buffer.close();
    _buffer.setData(QByteArray());
    _stack->setCurrentIndex(0);
    _controls->hide();
    _loader->load(_address);
}

// Mirrors the loader's state in the progress panel and ignores signals that come when no load is
// running. Received sizes are rounded up to whole kilobytes: 2049 bytes give (2049 + 1023) / 1024
// = 3 KB.
void LeafletViewerPage::_showProgress() {
    if (!_loader->isLoading())
        return;
    const bool known = _loader->lengthKnown();
    // A body of unknown length turns the ring into the busy indicator.
    const bool busy = !known && _loader->status() == LeafletLoader::kLoadingText;
    _ring->setVisible(!busy);
    _busy->setVisible(busy);
    _ring->setFraction(_loader->progress());
    // Without an announced length no fraction can be worked out: the received size shows instead.
    _percent->setText(known || _loader->received() == 0
                          ? QString::number(_loader->percent()) + QLatin1Char('%')
                          : QStringLiteral("%1 KB").arg((_loader->received() + 1023) / 1024));
    _status->setText(_loader->status());
}

// Ends the download, either in the error panel or by opening the bytes. The viewer panel is made
// current before the document loads, so a parse error has to switch the stack again through
// _showError.
void LeafletViewerPage::_onLoaded(bool ok) {
    if (!ok) {
        _showError(_loader->errorText());
        return;
    }
    // The bytes that arrived are the document: nothing is fetched again.
    _buffer.setData(_loader->document());
    // The document needs an open, readable device and goes on reading from it, which is why the
    // buffer is a member and not a local.
    _buffer.open(QIODevice::ReadOnly);
    // Set before load, because the password is needed while the file is being opened.
    _document->setPassword(_password);
    _zoom = kMinZoom;
    _stack->setCurrentIndex(2);
    // The document has no pages yet, so this settles the box only; the fit to the page's width
    // follows on Ready.
    _layoutViewer();
    _document->load(&_buffer);
}

// Acts on Error and Ready alone; the other statuses, such as those that closing and loading pass
// through, change nothing here.
void LeafletViewerPage::_onDocumentStatus() {
    const QPdfDocument::Status status = _document->status();
    if (status == QPdfDocument::Status::Error) {
        _handleDocumentLoadError(describe(_document->error()));
    } else if (status == QPdfDocument::Status::Ready) {
        // The first page's size is known only now, so the fit is worked out again.
        _applyZoom();
        _view->pageNavigator()->jump(0, QPointF(), 0);
        _controls->show();
        _controls->raise();
        // Places the bar and lays out the viewer without a real resize; the null event skips the
        // base class call.
        resizeEvent(nullptr);
    }
}

void LeafletViewerPage::_handleDocumentLoadError(const QString& description) {
    _showError(LeafletLoader::viewerErrorText(description));
}

void LeafletViewerPage::_showError(const QString& text) {
    _error = text;
    _errorLabel->setText(text);
    _controls->hide();
    _stack->setCurrentIndex(1);
}

// Turning left adds 270 instead of taking away 90, which keeps the angle at 0, 90, 180 or 270.
// From 0, -90 would be stored as a negative angle and _layoutViewer would not see it as a quarter
// turn.
void LeafletViewerPage::_rotatePdf(bool clockwise) {
    _rotation = (_rotation + (clockwise ? 90 : 270)) % 360;
    _layoutViewer();
}

void LeafletViewerPage::jumpToPage(int page) {
    const int count = _document->pageCount();
    // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (count <= 0)
        return;
    _view->pageNavigator()->jump(std::clamp(page, 0, count - 1), QPointF(), 0);
}

// With the bar's steps of 0.5 the levels are 1, 1.5, 2, 2.5 and 3; a step beyond either end stays
// there.
void LeafletViewerPage::setZoomLevel(double level) {
    _zoom = std::clamp(level, kMinZoom, kMaxZoom);
    _applyZoom();
}

// Sets the view's factor to the fit times the level. A page 600 points wide at 96 dpi takes 800
// pixels; with 400 available the fit is 0.5, and level 1.5 gives a factor of 0.75. The first
// page's width decides for the whole document. Without pages, or without room, the fit stays 1.
void LeafletViewerPage::_applyZoom() {
    // Level 1 fits the page's width into the view; each step enlarges from there.
    qreal fit = 1.0;
    if (_document->pageCount() > 0) {
        const QSizeF points = _document->pagePointSize(0);
        const qreal pixelsPerPoint = logicalDpiX() / 72.0;
        const QMargins m = _view->documentMargins();
        // The box's width less the margins and the vertical scroll bar, so that level 1 needs no
        // horizontal one.
        const int scrollBar = _view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Taken from the proxy, not the stage: after a quarter turn the proxy's width is the
        // stage's height.
        const int available = int(_proxy->size().width()) - m.left() - m.right() - scrollBar - 2;
        if (points.width() > 0 && available > 0)
            fit = available / (points.width() * pixelsPerPoint);
    }
    _view->setZoomFactor(fit * _zoom);
}

// Fits the box to the stage at the current rotation. It returns early while the stage is not built
// or has no size, so it can be called at any time.
void LeafletViewerPage::_layoutViewer() {
    if (!_stage || !_proxy)
        return;
    const QSize area = _stage->viewport()->size();
    if (area.isEmpty())
        return;
    const bool turned = _rotation == 90 || _rotation == 270;
    // Turned a quarter, the box takes the page's height as its width, so the content still fills it.
    const QSizeF box = turned ? QSizeF(area.height(), area.width()) : QSizeF(area);
    _proxy->setRotation(0);
    _proxy->resize(box);
    // The origin is the centre of the new size, so it must follow the resize; with an old centre
    // the turned box would land off the middle.
    _proxy->setTransformOriginPoint(box.width() / 2, box.height() / 2);
    _proxy->setRotation(_rotation);
    // The position applies to the unturned box and may be negative. In an 800 x 600 stage a
    // quarter turn makes the box 600 x 800 at (100, -100); turned about its centre (400, 300) it
    // covers the stage exactly.
    _proxy->setPos((area.width() - box.width()) / 2, (area.height() - box.height()) / 2);
    // A fixed scene rectangle of the viewport's size maps scene units to pixels one to one,
    // whatever the proxy's own bounds are.
    _stage->setSceneRect(QRectF(QPointF(0, 0), QSizeF(area)));
    _applyZoom();
}

// Keeps the bar along the bottom of the body with the same margin at the left, right and bottom.
// The null checks cover an event that comes before the constructor has built the bar.
void LeafletViewerPage::resizeEvent(QResizeEvent* event) {
    if (event)
        Page::resizeEvent(event);
    if (QWidget* host = _controls ? _controls->parentWidget() : nullptr) {
        const int margin = Spacing::l;
        const int h = _controls->sizeHint().height();
        _controls->setGeometry(margin, host->height() - margin - h, host->width() - 2 * margin, h);
    }
    _layoutViewer();
}

} // namespace tolvanex
