#pragma once

#include "ui/kit/colours.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/sizes.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QTimer;

namespace tolvanex {

// A dialog of frosted glass: what lies behind it (the window and the scrim) is blurred, tinted and shown
// through a panel with rounded corners that clip the content; an optional border and an optional dialog
// surface colour below the glass (opaque black hides the window behind it). Closes on a tap outside
// unless barrierDismissible is off.
//
// Its text is white (the onDark and glass variants; a plain label takes white from the palette only when
// it is first styled after the dialog opens), and the glass as drawn is dark enough for it wherever it
// lies: over a light page the
// blurred page would leave the glass mid-grey, so a black veil of the least strength that lets white
// text read on the lightest point of the panel (with the lightest strip laid on it, setTextLayer) goes
// over the glass. Over a dark page there is none.
class FrostedDialog : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrostedDialog)
public:
    explicit FrostedDialog(QWidget* anyWidgetInWindow);
    ~FrostedDialog() override;

    // The dialog takes ownership. The content's own background should be transparent for the glass to
    // show; on opening the dialog clears the Window and Base roles of its palette (and, on a dark
    // surface, makes its text white). A style sheet background still wins over the palette.
    void setContent(QWidget* content);
    QWidget* content() const { return _content; }
    // Preferred size; shrunk to fit the window less the dialog insets.
    void setContentSize(const QSize& size);
    // The toolkit's default dialog size: as large as the window less the dialog insets.
    static constexpr QSize kFillsWindow{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    // The least distance to the window's left and right and top and bottom edges (40 and 24 unless set);
    // takes effect with the next layout.
    void setInsets(int horizontal, int vertical) {
        _insetH = horizontal;
        _insetV = vertical;
    }
    void setSigma(qreal sigma) { _sigma = sigma; }
    void setTint(const QColor& tint) { _tint = tint; }
    void setRadius(int radius) { _radius = radius; }
    void setBorder(const QColor& color, int width = 1);
    void setSurfaceColor(const QColor& color) { _surface = color; }
    // The lightest fill the content lays on the glass under its text (a header strip); the veil lets white
    // read on it too. Default OnDark::hover, the strip of header().
    void setTextLayer(const QColor& layer) { _textLayer = layer; }
    // The veil over the glass at its current place (transparent when there is none); for tests.
    QColor veil() const { return _veil; }
    // Dark glass: black at 85 % below the frost, so that white text reads whatever lies behind (at its
    // lightest, over a white page, the glass is Theme::darkGlass()). Its texts take the onDark variant.
    void setDarkGlass() { _surface = Named::darkGlassSurface; }

    // A dark rounded panel: grey 900 at 95 % over the blurred window, corners of 20 (the workspace
    // pickers and questions). Fill it with setContent; its texts take the darkPanel* and onDark variants.
    static FrostedDialog* darkPanel(QWidget* anyWidgetInWindow);

    // The pieces every frosted dialog is built from, so that they all look alike.
    // The header strip: glass a shade lighter, 56 px high, white content, laid out in a row with the
    // kit's margins (header->layout() is that QHBoxLayout).
    static QWidget* header(QWidget* parent = nullptr);
    static QHBoxLayout* headerRow(QWidget* header);
    // A title for the header strip.
    static QLabel* headerTitle(const QString& text, QWidget* parent = nullptr);
    // A list on the glass: transparent, a hairline white border, white rows that light up under the mouse;
    // Return, Enter and Space open a row as a tap does (openRowsByKeys).
    static QListWidget* list(QWidget* parent = nullptr);

protected:
    void layoutPanel() override;
    void aboutToOpen() override;
    void paintPanel(QPainter& painter, const QRect& rect) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _refreshBackdrop();
    // The veil white text needs over the glass drawn from `source` of the backdrop (device pixels).
    QColor _veilOver(const QRect& source) const;

    QWidget* _content = nullptr;
    QWidget* _frame = nullptr;
    QTimer* _refreshTimer = nullptr; // coalesces re-blurs while the window is being resized
    QSize _size = PanelSize::dialog;
    qreal _sigma = 20;
    QColor _tint = OnDark::hover;
    QColor _border;
    QColor _surface;
    QColor _textLayer = OnDark::hover;
    QColor _veil;
    QRect _veilFor; // the backdrop's part the veil was measured over
    int _borderWidth = 0;
    int _radius = 10;
    int _insetH = 40;
    int _insetV = 24;
    QImage _backdrop; // the blurred window behind, in device pixels
    QSize _backdropFor;
};

} // namespace tolvanex
