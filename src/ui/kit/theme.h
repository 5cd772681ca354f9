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
//   "secondaryText" colour   light #99000000, dark #B3FFFFFF
//   "divider"       colour   light #1F000000, dark #1FFFFFFF
//   "error"         colour   light #FFD32F2F, dark #FFEF5350
//   "success"       colour   light #FF388E3C, dark #FF66BB6A
//   "warning"       colour   light #FFF57C00, dark #FFFFA726
//
// Example: {"name": "Emerald", "brightness": "light", "primary": "#FF4CAF50", "primaryLight": "#FFA5D6A7"}
//
// Every text of the pages reads at 4.5:1 at least on what it lies on, in every theme: the decoder keeps
// "onPrimary" only when it reads on the primary (else black or white, whichever reads), and the error,
// success and warning colours in the shade of them that reads on the page. Text in any other named colour
// goes through Theme::readable or readableOn; textPairs() lists every pair the pages draw, for the test.

#include "core/base/result.h"
#include "core/json/jsonutil.h"
#include "ui/kit/colours.h"

#include <QColor>
#include <QPalette>
#include <QString>

namespace tolvanex {

// Text needs this contrast ratio on what it lies on.
inline constexpr double kReadableContrast = 4.5;

struct Theme {
    QColor primary, primaryLight, primaryDark, accent, onPrimary;
    QColor background, surface, card, text, secondaryText, divider;
    QColor error, success, warning;
    bool dark = false;
    QString name;

    // Throws JsonError with a message naming the offending key.
    static Theme fromJson(const Json& description);
    // "assets/themes/emerald.json" reads the resource ":/assets/themes/emerald.json"; a path that already
    // starts with ":/" is read as it stands. Fails, naming the asset, when it is missing or not
    // decodable; never throws.
    static Result<Theme> fromAsset(const QString& assetPath);

    QPalette palette() const;
    // The application style sheet (the resource ":/style/application.qss", written for the Fusion style)
    // with each @{role} filled from styleRoles() and each @{Group.name} size from styleSizes().
    QString styleSheet() const;
    // Every colour role the style sheet names, with this theme's colour for it.
    QList<std::pair<QString, QColor>> styleRoles() const;

    // The program's default theme, the asset "assets/theme.json" (compiled in from the same file).
    static Theme defaultTheme();
    // The theme in use; the default theme until setCurrent() is called.
    static const Theme& current();
    // Stores the theme and, when a QApplication runs, applies Fusion, the palette and the style sheet.
    static void setCurrent(const Theme& theme);

    // Parses "#AARRGGBB" / "#RRGGBB"; an invalid QColor for anything else.
    static QColor parseColor(const QString& text);

    // Text in a named colour on the page: the shade of it that reads on the background, the surface and
    // the card alike.
    QColor readable(const QColor& named) const;
    // Links, text buttons, the selected tab: the primary family's shade that reads on the page.
    QColor link() const;
    // The error colour on its own light tint (a hovered or focused danger button, an error box) over the
    // background, the surface or the card: the shade of it that reads there.
    QColor errorOnTint() const;
    // The always-dark card of the drug results and the category pages, in the primary's hue: white and
    // yellow-700 text read on it.
    QColor darkCard() const;
    // Dark frosted glass (FrostedDialog::setDarkGlass) at its lightest: white text reads on it.
    QColor darkGlass() const;

    // Every text colour the pages draw with the colour it lies on, by role; the theme test checks each.
    struct TextPair {
        QString role;
        QColor text;
        QColor background;
    };
    QList<TextPair> textPairs() const;
};

// The contrast ratio of two colours (1 to 21), as accessibility guidelines define it.
// A style sheet as Qt's parser reads it fastest, meaning the same: no comments, and no blanks around
// braces, semicolons, commas or a declaration's colon (each blank is a token the parser reads on the UI
// thread as the first widget is polished). Other runs of blanks become one; quoted texts and @{…}
// placeholders stay as written. The application sheet is read so, once.
QString compactStyleSheet(const QString& sheet);

double contrastRatio(const QColor& a, const QColor& b);
// Text in named's hue that reads on background (kReadableContrast): darkened towards black on a light
// background, lightened towards white on a dark one, in small steps; named itself when it already reads.
// A translucent colour is laid on the background first.
QColor readableOn(const QColor& named, const QColor& background);
// The same, where the caller knows the theme's brightness rather than the background's.
QColor readableTint(const QColor& tint, const QColor& background, bool darkTheme);
// A fill in named's hue that white text reads on: named, darkened until it does.
QColor fillUnderWhite(const QColor& named);
// Black at the least strength that, laid on `ground` (with `above` laid on the veil, a strip under the
// text), lets white text read on it (transparent when white already reads): glass over a light page is
// darkened just so far.
QColor veilUnderWhite(const QColor& ground, const QColor& above = QColor(0, 0, 0, 0));
// Writing in hue's shade that reads on a chip filled with hue at `percent` % over ground (a chip on its
// own fill): the tint is laid on the ground first.
QColor readableOnOwnTint(const QColor& hue, const QColor& ground, int percent);
// A translucent colour laid on an opaque one: the colour the eye sees.
QColor laidOn(const QColor& top, const QColor& bottom);

} // namespace tolvanex
