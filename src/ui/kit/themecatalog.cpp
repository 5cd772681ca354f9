/*
 * Pairs each gem name with a theme asset and decodes that asset for the one colour the list keeps;
 * the rest of the decoded theme is dropped. The list is built in one go on first use and then
 * shared by reference, so later callers read no files.
 */
#include "ui/kit/themecatalog.h"

#include "ui/kit/theme.h"

namespace tolvanex {

namespace {

// The swatch is the theme's own primary colour, read from its file.
ThemeEntry catalogueEntry(const QString& name, const QString& file) {
    // A missing or undecodable asset comes back as a failed result, not an exception, so one bad
    // file cannot stop the list being built.
    const Result<Theme> theme = Theme::fromAsset(file);
    // On failure the entry keeps its name and file and only the swatch is invalid, so test
    // isValid() before painting it.
    return {name, file, theme ? theme.value().primary : QColor()};
}

} // namespace

const QList<ThemeEntry>& themeCatalog() {
    // File names don't follow from the names shown: "Sapphire" reads "blue grey.json".
    static const QList<ThemeEntry> entries = {
        catalogueEntry(QStringLiteral("Amethyst"), QStringLiteral("assets/themes/Amethyst.json")),
        catalogueEntry(QStringLiteral("Sapphire"), QStringLiteral("assets/themes/blue grey.json")),
        catalogueEntry(QStringLiteral("Turquoise"), QStringLiteral("assets/themes/cyan.json")),
        catalogueEntry(QStringLiteral("Smoky Quartz"), QStringLiteral("assets/themes/dark coffee.json")),
        catalogueEntry(QStringLiteral("Spessartite Garnet"),
                       QStringLiteral("assets/themes/deep orange.json")),
        catalogueEntry(QStringLiteral("Emerald"), QStringLiteral("assets/themes/emerald.json")),
        catalogueEntry(QStringLiteral("Aquamarine"), QStringLiteral("assets/themes/light blue.json")),
        catalogueEntry(QStringLiteral("Peridot"), QStringLiteral("assets/themes/light green.json")),
        catalogueEntry(QStringLiteral("Chrysoberyl"), QStringLiteral("assets/themes/lime.json")),
        catalogueEntry(QStringLiteral("Purple Spinel"), QStringLiteral("assets/themes/Mauve.json")),
        catalogueEntry(QStringLiteral("Lapis Lazuli"), QStringLiteral("assets/themes/navy blue.json")),
        catalogueEntry(QStringLiteral("Fire Opal"), QStringLiteral("assets/themes/orange.json")),
        catalogueEntry(QStringLiteral("Morganite"), QStringLiteral("assets/themes/pink.json")),
        catalogueEntry(QStringLiteral("Sugilite"), QStringLiteral("assets/themes/purple.json")),
        catalogueEntry(QStringLiteral("Amber"), QStringLiteral("assets/themes/yellow amber.json")),
        catalogueEntry(QStringLiteral("Golden Beryl"), QStringLiteral("assets/themes/yellow gold.json")),
    };
    return entries;
}

} // namespace tolvanex
