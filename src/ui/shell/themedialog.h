#pragma once

#include <QString>

class QFont;
class QWidget;

namespace tolvanex {

// The theme picker: a frosted list of the named themes over the page. A chosen theme is stored in
// settings.json and applies from the next start; the running program keeps its colours.
void showThemeDialog(QWidget* context);

// The picker's width in that font: enough for the longest theme name beside its swatch.
int themePickerWidthFor(const QFont& font);

// What the picker does with a chosen theme name: stores its file and tells the user. An unknown name
// changes nothing.
void storeThemeChoice(QWidget* context, const QString& name);

} // namespace tolvanex
