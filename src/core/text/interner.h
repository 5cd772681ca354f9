#pragma once

// Open-addressing set of ids of distinct strings, for the search index. The caller keeps the strings
// and tells each call what an id names (textOf(id) -> std::string_view).

#include "core/common/largebuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace tolvanex::textmatch {

class Interner {
public:
    static constexpr uint32_t npos = UINT32_MAX;

    // ownPages: the slots are a table that grows large within one load (see LargeBuffer).
    explicit Interner(size_t expected = 0, bool ownPages = false)
        : _own(ownPages)
        , _ownPages(ownPages) {
        size_t capacity = 64;
        while (capacity < expected * 2)
            capacity *= 2;
        _own.assign(capacity, 0);
    }

    // The id of an equal string already added, or newId after adding it. Not once frozen.
    template <class TextOf> uint32_t intern(std::string_view s, uint32_t newId, const TextOf& textOf) {
        if ((_count + 1) * 2 > _own.size())
            _grow(textOf);
        uint32_t* slots = _own.data();
        const size_t mask = _own.size() - 1;
        for (size_t i = std::hash<std::string_view>()(s) & mask;; i = (i + 1) & mask) {
            const uint32_t stored = slots[i];
            if (stored == 0) {
                slots[i] = newId + 1;
                ++_count;
                return newId;
            }
            if (textOf(stored - 1) == s)
                return stored - 1;
        }
    }

    // The id of an equal string, or npos.
    template <class TextOf> uint32_t find(std::string_view s, const TextOf& textOf) const {
        const uint32_t* slots = _slots();
        const size_t mask = _slotCount() - 1;
        for (size_t i = std::hash<std::string_view>()(s) & mask;; i = (i + 1) & mask) {
            const uint32_t stored = slots[i];
            if (stored == 0)
                return npos;
            if (textOf(stored - 1) == s)
                return stored - 1;
        }
    }

    void shrinkToFit() {}

    // Room for expected strings without growing.
    template <class TextOf> void reserve(size_t expected, const TextOf& textOf) {
        while (_own.size() < expected * 2)
            _grow(textOf);
    }

    // The bytes of the slots, for freezing them into a block shared with what they index.
    size_t frozenBytes() const { return _slotCount() * sizeof(uint32_t); }
    // Copies the slots to `at` (frozenBytes() long, aligned for uint32_t) and reads them there from
    // then on; the caller keeps that memory alive as long as this set.
    void freezeInto(void* at) {
        std::memcpy(at, _slots(), frozenBytes());
        _frozenCount = _slotCount();
        _frozen = static_cast<const uint32_t*>(at);
        _own = LargeTable<uint32_t>();
    }
    size_t bytes() const { return _own.bytes(); }

private:
    const uint32_t* _slots() const { return _frozen ? _frozen : _own.data(); }
    size_t _slotCount() const { return _frozen ? _frozenCount : _own.size(); }

    template <class TextOf> void _grow(const TextOf& textOf) {
        LargeTable<uint32_t> old = std::move(_own);
        _own = LargeTable<uint32_t>(_ownPages);
        _own.assign(old.size() * 2, 0);
        uint32_t* slots = _own.data();
        const size_t mask = _own.size() - 1;
        for (uint32_t stored : old) {
            if (stored == 0)
                continue;
            size_t i = std::hash<std::string_view>()(textOf(stored - 1)) & mask;
            while (slots[i] != 0)
                i = (i + 1) & mask;
            slots[i] = stored;
        }
    }

    LargeTable<uint32_t> _own; // id + 1, 0 when free (while building)
    const uint32_t* _frozen = nullptr;
    size_t _frozenCount = 0;
    size_t _count = 0;
    bool _ownPages = false;
};

} // namespace tolvanex::textmatch
