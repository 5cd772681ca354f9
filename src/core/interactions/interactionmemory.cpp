/*
 * Keys live in both a list and a hash: replacing a value keeps the key's place, while removing and
 * re-adding puts it last.
 */
#include "core/interactions/interactionmemory.h"

namespace tolvanex {

void OrderedTextMap::insert(const QString& key, const QString& value) {
    if (!_values.contains(key))
        _keys.append(key);
    _values.insert(key, value);
}

void OrderedTextMap::remove(const QString& key) {
    if (_values.remove(key))
        _keys.removeOne(key);
}

InteractionMemory& interactionMemory() {
    static InteractionMemory memory;
    return memory;
}

} // namespace tolvanex
