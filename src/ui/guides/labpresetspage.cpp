/*
 * Shows the lab report files as a grid of tiles and opens the tapped one in a dialog. The tiles
 * are made once, in the constructor; _layTiles() only moves them between two and four columns as
 * the page's width changes. A tap runs through _showJsonContent(), which loads the file, to
 * _openReport(), which prints it, and reportRead tells how the load ended.
 */
#include "ui/guides/labpresetspage.h"

#include "ui/guides/treatmentview.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/glassmenu.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tolvanex {

lab_presets::lab_presets(QWidget* parent)
    : Page(parent)
    , _reportFiles(labReportFiles()) {
    setObjectName("lab_presets");
    setTitle(QStringLiteral("Lab Reports"));
    auto* background = new GlassMenuBody(this); // built from the page down: each widget styled once
    background->setObjectName("labReportsBody");
    auto* bl = new QVBoxLayout(background);
    bl->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(background);
    scroll->setObjectName("labReportsScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVariant(scroll, Variant::transparent);
    scroll->viewport()->setAutoFillBackground(false);
    auto* grid = new QWidget;
    _grid = new QGridLayout(grid);
    scroll->setWidget(grid); // while empty, so that its tiles are made in place
    _grid->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
    _grid->setSpacing(Spacing::l);
    for (const QString& path : std::as_const(_reportFiles)) {
        auto* tile = new GlassMenuTile(labReportTitle(path), grid);
        tile->setObjectName("labReportTile");
        // The path is captured by value, because the loop's reference is gone by the time a tile
        // is tapped.
        connect(tile, &GlassMenuTile::tapped, this, [this, path] { _showJsonContent(path); });
        _tiles << tile;
    }
    bl->addWidget(scroll);
    setBody(background);
    _layTiles(2);
}

lab_presets::~lab_presets() = default;

void lab_presets::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // The comparison is strict: a page exactly kWideWidth wide still gets two columns.
    _layTiles(event->size().width() > kWideWidth ? 4 : 2);
}

// Resize events come in quick succession, so an unchanged column count returns at once and leaves
// the grid alone.
void lab_presets::_layTiles(int columns) {
    if (columns == _columns)
        return;
    _columns = columns;
    // This takes the tiles out of the layout only; they keep their parent and are placed again
    // below.
    for (GlassMenuTile* tile : std::as_const(_tiles))
        _grid->removeWidget(tile);
    // All four columns are set each time, because a grid layout remembers the stretch of emptied
    // columns. Going from four to two would otherwise leave the last two taking up width.
    for (int c = 0; c < 4; ++c)
        _grid->setColumnStretch(c, c < columns ? 1 : 0);
    // Fills row by row: tile 5 lands in row 1, column 1 with four columns, and in row 2, column 1
    // with two.
    for (int i = 0; i < _tiles.size(); ++i)
        _grid->addWidget(_tiles[i], i / columns, i % columns);
}

// The loading function captures only the path and leaves the page alone; the dialog and the
// signals belong to the two callbacks.
void lab_presets::_showJsonContent(const QString& path) {
    _report.start(
        PageLoadShows::Page, [path] { return loadLabReport(path); },
        [this, path](const LabReport& report) {
            _openReport(path, report);
            Q_EMIT reportRead(true);
        },
        [this](const QString& error) {
            SnackBar::showMessage(this, QStringLiteral("An error occurred: ") + error);
            Q_EMIT reportRead(false);
        });
}

void lab_presets::_openReport(const QString& path, const LabReport& report) {
    auto* text = new QTextBrowser;
    text->setObjectName("labReportText");
    text->setFrameShape(QFrame::NoFrame);
    text->setOpenLinks(false);
    setVariant(text, Variant::transparentText);
    text->viewport()->setAutoFillBackground(false);
    text->document()->setDocumentMargin(0);
    QTextCursor cursor(text->document());
    const QTextCharFormat heading = TreatmentView::panelFormat(true, Theme::current().surface);
    const QTextCharFormat body = TreatmentView::panelFormat(false, Theme::current().surface);
    for (const auto& [key, value] : report) {
        cursor.insertText(key + QStringLiteral(":\n"), heading);
        cursor.insertText(value + QStringLiteral("\n\n"), body);
    }
    text->moveCursor(QTextCursor::Start);
    // The dialog takes the room the report needs, up to most of the window; longer reports scroll.
    const int width = qMin(400, window()->width() - 2 * Spacing::xxl - 2 * Spacing::xl);
    // The wrapping width has to be set before the height is read below, since the height depends
    // on where the lines break.
    text->document()->setTextWidth(width);
    // In a window 1000 high the text gets at most 600; a report 250 high gets 250 plus Spacing::s.
    text->setMinimumSize(
        width, qMin(int(window()->height() * 0.6), int(text->document()->size().height()) + Spacing::s));
    auto* dialog = AlertDialog::showAlert(this, labReportTitle(path), text, {QStringLiteral("Close")});
    dialog->setObjectName("labReportDialog");
}

} // namespace tolvanex
