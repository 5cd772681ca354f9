#include "ui/kit/themecatalog.h"

namespace tolvanex {

const QList<ThemeEntry>& themeCatalog() {
    static const QList<ThemeEntry> entries = {
        {QStringLiteral("Amethyst"), QStringLiteral("assets/themes/Amethyst.json"), QColor(0x9C27B0)},
        {QStringLiteral("Sapphire"), QStringLiteral("assets/themes/blue grey.json"), QColor(0x607D8B)},
        {QStringLiteral("Turquoise"), QStringLiteral("assets/themes/cyan.json"), QColor(0x00BCD4)},
        {QStringLiteral("Smoky Quartz"), QStringLiteral("assets/themes/dark coffee.json"), QColor(0x795548)},
        {QStringLiteral("Spessartite Garnet"), QStringLiteral("assets/themes/deep orange.json"),
         QColor(0xFF5722)},
        {QStringLiteral("Emerald"), QStringLiteral("assets/themes/emerald.json"), QColor(0x4CAF50)},
        {QStringLiteral("Aquamarine"), QStringLiteral("assets/themes/light blue.json"), QColor(0x03A9F4)},
        {QStringLiteral("Peridot"), QStringLiteral("assets/themes/light green.json"), QColor(0x8BC34A)},
        {QStringLiteral("Chrysoberyl"), QStringLiteral("assets/themes/lime.json"), QColor(0xCDDC39)},
        {QStringLiteral("Purple Spinel"), QStringLiteral("assets/themes/Mauve.json"), QColor(0xE040FB)},
        {QStringLiteral("Lapis Lazuli"), QStringLiteral("assets/themes/navy blue.json"), QColor(0x3F51B5)},
        {QStringLiteral("Fire Opal"), QStringLiteral("assets/themes/orange.json"), QColor(0xFF9800)},
        {QStringLiteral("Morganite"), QStringLiteral("assets/themes/pink.json"), QColor(0xE91E63)},
        {QStringLiteral("Sugilite"), QStringLiteral("assets/themes/purple.json"), QColor(0x9C27B0)},
        {QStringLiteral("Amber"), QStringLiteral("assets/themes/yellow amber.json"), QColor(0xFFC107)},
        {QStringLiteral("Golden Beryl"), QStringLiteral("assets/themes/yellow gold.json"), QColor(0xFFEB3B)},
    };
    return entries;
}

} // namespace tolvanex
