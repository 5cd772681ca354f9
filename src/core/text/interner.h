#pragma once

// Open-addressing set of ids of distinct strings, for the search index. The caller keeps the strings
// and tells each call what an id names (textOf(id) -> std::string_view).

#include "core/common/largebuffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tolvanex::textmatch {

class Interner {
public:
    static constexpr uint32_t npos = UINT32_MAX;

    explicit Interner(size_t expected = 0) {
        size_t capacity = 64;
        while (capacity < expected * 2)
            capacity *= 2;
        _slots.assign(capacity, 0);
    }

    // The id of an equal string already added, or newId after adding it.
    template <class TextOf> uint32_t intern(std::string_view s, uint32_t newId, const TextOf& textOf) {
        if ((_count + 1) * 2 > _slots.size())
            _grow(textOf);
        const size_t mask = _slots.size() - 1;
        for (size_t i = std::hash<std::string_view>()(s) & mask;; i = (i + 1) & mask) {
            const uint32_t stored = _slots[i];
            if (stored == 0) {
                _slots[i] = newId + 1;
                ++_count;
                return newId;
            }
            if (textOf(stored - 1) == s)
                return stored - 1;
        }
    }

    // The id of an equal string, or npos.
    template <class TextOf> uint32_t find(std::string_view s, const TextOf& textOf) const {
        const size_t mask = _slots.size() - 1;
        for (size_t i = std::hash<std::string_view>()(s) & mask;; i = (i + 1) & mask) {
            const uint32_t stored = _slots[i];
            if (stored == 0)
                return npos;
            if (textOf(stored - 1) == s)
                return stored - 1;
        }
    }

    void shrinkToFit() { _slots.shrink_to_fit(); }

    // Room for expected strings without growing.
    template <class TextOf> void reserve(size_t expected, const TextOf& textOf) {
        while (_slots.size() < expected * 2)
            _grow(textOf);
    }

private:
    template <class TextOf> void _grow(const TextOf& textOf) {
        std::vector<uint32_t> old;
        old.reserve(_slots.size() * 2);
        adviseHugePages(old.data(), old.capacity() * sizeof(uint32_t));
        old.resize(_slots.size() * 2, 0);
        old.swap(_slots);
        const size_t mask = _slots.size() - 1;
        for (uint32_t stored : old) {
            if (stored == 0)
                continue;
            size_t i = std::hash<std::string_view>()(textOf(stored - 1)) & mask;
            while (_slots[i] != 0)
                i = (i + 1) & mask;
            _slots[i] = stored;
        }
    }

    std::vector<uint32_t> _slots; // id + 1, 0 when free
    size_t _count = 0;
};

} // namespace tolvanex::textmatch
