#pragma once

// The named colour themes the theme picker offers, in the order it shows them.

#include <QColor>
#include <QList>
#include <QString>

namespace tolvanex {

struct ThemeEntry {
    QString name;  // shown in the picker and used as its key
    QString file;  // asset path stored under "theme" in settings.json
    QColor swatch; // shown beside the name: the theme's primary colour (invalid when it cannot be read)
};

const QList<ThemeEntry>& themeCatalog();

} // namespace tolvanex
