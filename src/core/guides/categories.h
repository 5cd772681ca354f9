#pragma once

// The condition category browser's data: assets/categories.json, a plain JSON object whose keys are
// clinical categories and whose values list condition names (each a key of the treatment file), both in
// file order, and the browser's filter.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tolvanex {

inline const QString kCategoriesAsset = QStringLiteral(":/assets/categories.json");

// Categories in file order, each with its condition names in order.
using CategoryMap = QList<QPair<QString, QStringList>>;

// Never fails: a missing file, text that is not JSON, a document that is not an object, or a category
// whose value is not a list of texts gives an empty map.
CategoryMap loadCategories(const QString& path = kCategoriesAsset);

// An empty text gives the whole map. Otherwise each category keeps only its names whose lower-cased
// form contains the lower-cased text, and a category left with none is dropped; category names
// themselves are not searched.
CategoryMap filterCategories(const CategoryMap& categories, const QString& text);

} // namespace tolvanex
