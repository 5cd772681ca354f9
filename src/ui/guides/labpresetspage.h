#pragma once

// The lab report presets (lab_presets): ten ready-made reports as frosted tiles, four columns when the
// page is wider than 800 logical pixels and two otherwise. A tap reads and decrypts that report afresh
// on a worker and shows its headings and texts in a dialog; a report that cannot be read is reported in
// a snack bar.

#include "core/guides/labvalues.h"
#include "ui/common/pageload.h"
#include "ui/kit/page.h"

#include <QStringList>

class QGridLayout;

namespace tolvanex {

class AlertDialog;
class GlassMenuTile;

class lab_presets : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(lab_presets)
public:
    explicit lab_presets(QWidget* parent = nullptr);
    ~lab_presets() override;

    const QStringList& reportFiles() const { return _reportFiles; }
    int columnCount() const { return _columns; }
    QList<GlassMenuTile*> tiles() const { return _tiles; }
    // Reads the report on a worker, then opens its dialog, or says in a snack bar that it cannot be
    // read; reportRead follows either. A later tap drops a read still running.
    void _showJsonContent(const QString& path);
    const PageLoad<LabReport>& reportLoad() const { return _report; }

    // Four columns above this width, two at or below it.
    static constexpr int kWideWidth = 800;

Q_SIGNALS:
    void reportRead(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _layTiles(int columns);
    void _openReport(const QString& path, const LabReport& report);

    QStringList _reportFiles;
    QList<GlassMenuTile*> _tiles;
    QGridLayout* _grid = nullptr;
    int _columns = 0;
    PageLoad<LabReport> _report{this};
};

} // namespace tolvanex
