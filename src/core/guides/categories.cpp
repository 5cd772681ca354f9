/*
 * Reads categories with their lists of names from a JSON file and narrows them by a search text.
 * Loading is all or nothing: one entry of the wrong kind discards what was gathered so far, so
 * callers get a complete map or an empty one.
 */
#include "core/guides/categories.h"

#include "core/json/jsonutil.h"

namespace tolvanex {

CategoryMap loadCategories(const QString& path) {
    try {
        const Json doc = json::readFile(path);
        if (!doc.is_object())
            return {};
        CategoryMap out;
        out.reserve(qsizetype(doc.size()));
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (!it.value().is_array())
                return {};
            QStringList names;
            for (const Json& n : it.value()) {
                if (!n.is_string())
                    return {};
                names << json::toQString(n.get_ref<const std::string&>());
            }
            out.append({json::toQString(it.key()), names});
        }
        return out;
    } catch (const JsonError&) {
        return {};
    }
}

CategoryMap filterCategories(const CategoryMap& categories, const QString& text) {
    if (text.isEmpty())
        return categories;
    const QString lower = text.toLower();
    CategoryMap out;
    for (const auto& [category, names] : categories) {
        QStringList kept;
        for (const QString& n : names) {
            // Matches anywhere in the name: "art" keeps "Heart failure". The kept names stay in
            // their original order.
            if (n.toLower().contains(lower))
                kept << n;
        }
        if (!kept.isEmpty())
            out.append({category, kept});
    }
    return out;
}

} // namespace tolvanex
