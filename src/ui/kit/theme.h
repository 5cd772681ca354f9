#pragma once

// The colour theme of the application, decoded from a JSON theme description.
//
// Theme description: one JSON object. Colours are texts "#AARRGGBB" or "#RRGGBB" (hex digits, either
// case). Every key but "primary" is optional; unknown keys are ignored; a key holding the wrong type or a
// colour text that is not one of the two forms is an error (JsonError naming the key).
//
//   "name"          text     shown nowhere but in logs; default ""
//   "brightness"    text     "light" (default) or "dark": picks the neutral colours below
//   "primary"       colour   required: app bars, filled buttons, selection
//   "primaryLight"  colour   default: primary mixed 55 % towards white
//   "primaryDark"   colour   default: primary mixed 25 % towards black
//   "accent"        colour   default: primary
//   "onPrimary"     colour   text and icons on primary; default: black or white, whichever reads better
//   "background"    colour   window background; light #FFF5F5F5, dark #FF121212
//   "surface"       colour   fields, lists, sheets; light #FFFFFFFF, dark #FF1E1E1E
//   "card"          colour   cards and raised buttons; light #FFFFFFFF, dark #FF2A2A2A
//   "text"          colour   light #DE000000, dark #FFFFFFFF
//   "secondaryText" colour   light #8A000000, dark #B3FFFFFF
//   "divider"       colour   light #1F000000, dark #1FFFFFFF
//   "error"         colour   light #FFD32F2F, dark #FFEF5350
//   "success"       colour   light #FF388E3C, dark #FF66BB6A
//   "warning"       colour   light #FFF57C00, dark #FFFFA726
//
// Example: {"name": "Emerald", "brightness": "light", "primary": "#FF4CAF50", "primaryLight": "#FFA5D6A7"}

#include "core/json/jsonutil.h"

#include <QColor>
#include <QPalette>
#include <QString>

namespace tolvanex {

struct Theme {
    QColor primary, primaryLight, primaryDark, accent, onPrimary;
    QColor background, surface, card, text, secondaryText, divider;
    QColor error, success, warning;
    bool dark = false;
    QString name;

    // Throws JsonError with a message naming the offending key.
    static Theme fromJson(const Json& description);
    // "assets/themes/emerald.json" reads the resource ":/assets/themes/emerald.json"; a path that already
    // starts with ":/" is read as it stands. Throws JsonError when missing or not decodable.
    static Theme fromAsset(const QString& assetPath);

    QPalette palette() const;
    // One application style sheet, written for the Fusion style.
    QString styleSheet() const;

    // The theme in use; a built-in teal theme until setCurrent() is called.
    static const Theme& current();
    // Stores the theme and, when a QApplication runs, applies Fusion, the palette and the style sheet.
    static void setCurrent(const Theme& theme);

    // Parses "#AARRGGBB" / "#RRGGBB"; an invalid QColor for anything else.
    static QColor parseColor(const QString& text);
};

// The contrast ratio of two colours (1 to 21), as accessibility guidelines define it.
double contrastRatio(const QColor& a, const QColor& b);
// Coloured text in tint's hue that still reads on background (at least 4.5:1): darkened towards black
// on a light theme, lightened towards white on a dark one; tint itself when it already reads.
QColor readableTint(const QColor& tint, const QColor& background, bool darkTheme);

} // namespace tolvanex
