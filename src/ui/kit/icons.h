#pragma once

// Icons painted from the embedded icon fonts: Material Icons by name, Font Awesome Free by codepoint.
// The glyphs are vector paths painted at the requested size and device pixel ratio, so they stay sharp
// at any scale. Without a colour they take the palette's button text colour (disabled and selected modes
// follow the palette too).

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tolvanex {

enum FaStyle { FaSolid, FaRegular, FaBrands };

class Icons {
public:
    Icons() = delete;

    // Unknown names and codepoints give an empty icon and a warning.
    static QIcon material(const QString& name, const QColor& color = {}, int size = 24);
    static QIcon fontAwesome(FaStyle style, char32_t codepoint, const QColor& color = {}, int size = 24);

    static QPixmap materialPixmap(const QString& name, int size = 24, const QColor& color = {},
                                  qreal devicePixelRatio = 1.0);
    static QPixmap fontAwesomePixmap(FaStyle style, char32_t codepoint, int size = 24,
                                     const QColor& color = {}, qreal devicePixelRatio = 1.0);

    // The fonts themselves, for glyphs inside text.
    static QFont materialFont(int pixelSize = 24);
    static QFont fontAwesomeFont(FaStyle style, int pixelSize = 24);

    // 0 for a name the Material Icons font does not have.
    static char32_t materialCodepoint(const QString& name);
};

} // namespace tolvanex
