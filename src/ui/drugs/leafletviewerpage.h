#pragma once

// The leaflet viewer: downloads a product's leaflet PDF into memory (with the one fallback to the second
// leaflet repository), opens it with the leaflet password in a continuous page view, and offers page,
// zoom and rotation controls. Every failure ends in a readable text with "Retry".

#include "ui/kit/page.h"

#include <QBuffer>
#include <QPointer>

class QGraphicsProxyWidget;
class QGraphicsView;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tolvanex {

class CircularProgressIndicator;
class Clock;
class HttpClient;
class LeafletLoader;
class ProgressRing;
struct AppConfig;

class LeafletViewerPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeafletViewerPage)
public:
    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 3.0;
    static constexpr double kZoomStep = 0.5;

    LeafletViewerPage(HttpClient& http, Clock& clock, const AppConfig& config, QString leafletAddress,
                      QWidget* parent = nullptr);
    ~LeafletViewerPage() override;

    QString leafletAddress() const { return _address; }
    LeafletLoader* loader() const { return _loader; }
    int rotation() const { return _rotation; }
    // The text shown with "Retry"; empty while none shows.
    QString errorText() const { return _error; }
    bool viewing() const;
    QPdfDocument* document() const { return _document; }
    QPdfView* pdfView() const { return _view; }
    QWidget* controlBar() const { return _controls; }
    QLabel* percentLabel() const { return _percent; }
    QLabel* statusLabel() const { return _status; }
    double zoomLevel() const { return _zoom; }
    int currentPage() const;

    void _loadPdf();
    void _rotatePdf(bool clockwise);
    void _handleDocumentLoadError(const QString& description);
    void jumpToPage(int page); // 0-based, kept within the document
    void setZoomLevel(double level);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildProgress();
    QWidget* _buildError();
    QWidget* _buildViewer();
    QWidget* _buildControlBar();
    void _showProgress();
    void _onLoaded(bool ok);
    void _onDocumentStatus();
    void _showError(const QString& text);
    void _layoutViewer();
    void _applyZoom();

    QString _address;
    QString _password;
    LeafletLoader* _loader = nullptr;
    int _rotation = 0;
    double _zoom = 1.0;
    QString _error;

    QStackedWidget* _stack = nullptr;
    ProgressRing* _ring = nullptr;
    CircularProgressIndicator* _busy = nullptr;
    QLabel* _percent = nullptr;
    QLabel* _status = nullptr;
    QLabel* _errorLabel = nullptr;
    QPushButton* _retry = nullptr;
    QGraphicsView* _stage = nullptr;
    QGraphicsProxyWidget* _proxy = nullptr;
    QPdfView* _view = nullptr;
    QPdfDocument* _document = nullptr;
    QBuffer _buffer;
    QWidget* _controls = nullptr;
};

} // namespace tolvanex
