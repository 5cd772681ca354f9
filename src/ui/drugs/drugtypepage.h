#pragma once

// The drug-category menu: eight picture tiles, one per category database. A tile sets
// globalDrugTypeFile and opens the category page (the cosmetics page for "Cosmetics") on the navigator
// that holds the menu.

#include "ui/kit/page.h"

namespace tolvanex {

class TileGrid;
class Clock;
class HttpClient;
struct AppConfig;

class DrugTypePage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugTypePage)
public:
    DrugTypePage(HttpClient& http, Clock& clock, const AppConfig& config, QWidget* parent = nullptr);
    ~DrugTypePage() override;

    TileGrid* grid() const { return _grid; }

private:
    QWidget* _createMenuItem(const QString& label, const QString& asset, const QString& picture,
                             bool cosmetics);

    HttpClient& _http;
    Clock& _clock;
    const AppConfig& _config;
    TileGrid* _grid = nullptr;
};

} // namespace tolvanex
