/*
 * Turns the JSON catalogue into a sorted tree of entries and looks up a site's description by
 * name. Both readers convert a JsonError into a Failure, so callers see a Result and not that
 * exception.
 */
#include "core/web/websitelist.h"

#include <algorithm>

namespace tolvanex::websites {

std::vector<Entry> entriesOf(const Json& category) {
    std::vector<Entry> out;
    if (!category.is_object())
        return out;
    for (const auto& [key, value] : category.items()) {
        Entry e;
        e.name = json::toQString(key);
        if (value.is_string()) {
            e.address = json::toQString(value.get<std::string>());
        } else if (value.is_object()) {
            e.isCategory = true;
            // The recursive call returns its entries already sorted, so each level sorts only its
            // own.
            e.children = entriesOf(value);
        } else {
            continue;
        }
        out.push_back(std::move(e));
    }
    // QString's operator< compares UTF-16 code units: "Zeta" before "alpha".
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

Result<std::vector<Entry>> load(const QString& path) {
    try {
        return entriesOf(json::requireObject(json::readFile(path)));
    } catch (const JsonError& e) {
        return Failure{e.message()};
    }
}

QString normalizeName(const QString& name) {
    QString out = name;
    out.remove(QLatin1Char(' '));
    return out.toLower();
}

std::optional<QString> infoFor(const Json& info, const QString& siteName) {
    if (!info.is_object())
        return std::nullopt;
    const QString wanted = normalizeName(siteName);
    const Json* match = nullptr;
    // The loop runs to the end so that a later key replaces an earlier one: with "My Site" and
    // then "mysite", the second value is used.
    for (const auto& [key, value] : info.items())
        if (normalizeName(json::toQString(key)) == wanted)
            match = &value;
    // Only that last match counts; if it is no object, the answer is none even when an earlier key
    // had text.
    if (!match || !match->is_object())
        return std::nullopt;
    const auto text = match->find("info");
    if (text == match->end() || !text->is_string())
        return std::nullopt;
    return json::toQString(text->get<std::string>());
}

Result<std::optional<QString>> readInfo(const QString& siteName, const QString& path) {
    try {
        // Unlike load, this does not require an object: other valid JSON gives no description, not
        // a failure.
        return infoFor(json::readFile(path), siteName);
    } catch (const JsonError& e) {
        return Failure{e.message()};
    }
}

} // namespace tolvanex::websites
