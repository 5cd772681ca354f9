#pragma once

// Open-addressing set of ids of distinct strings, for the search index. The caller keeps the strings
// and tells each call what an id names (textOf(id) -> std::string_view).

#include "core/base/largebuffer.h"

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

    // ownPages: the slots are a table that grows large within one load (see LargeBuffer); with an arena
    // they start in a piece of it.
    explicit Interner(size_t expected = 0, bool ownPages = false, LargeArena* arena = nullptr)
        : _own(ownPages)
        , _ownPages(ownPages) {
        size_t capacity = 64;
        while (capacity < expected * 2)
            capacity *= 2;
        if (arena)
            _own.reserveIn(*arena, capacity);
        _own.assign(capacity, 0);
    }

    // The id of an equal string already added, or newId after adding it.
    template <class TextOf> uint32_t intern(std::string_view s, uint32_t newId, const TextOf& textOf) {
        return intern(s, hashOf(s), newId, textOf);
    }
    // The same with the string's hashOf() worked out before (see prefetch).
    template <class TextOf>
    uint32_t intern(std::string_view s, uint64_t hash, uint32_t newId, const TextOf& textOf) {
        if (_frozen)
            _thaw();
        if ((_count + 1) * 2 > _own.size())
            _grow();
        uint64_t* slots = _own.data();
        const size_t mask = _own.size() - 1;
        const uint64_t tag = _tagOf(hash);
        for (size_t i = _startOf(tag) & mask;; i = (i + 1) & mask) {
            const uint64_t stored = slots[i];
            if (stored == 0) {
                slots[i] = tag | (uint64_t(newId) + 1);
                ++_count;
                return newId;
            }
            if ((stored & kTagBits) == tag && sameBytes(textOf(_idOf(stored)), s))
                return _idOf(stored);
        }
    }

    // The id of an equal string, or npos.
    template <class TextOf> uint32_t find(std::string_view s, const TextOf& textOf) const {
        return _firstOf(_tagOf(hashOf(s)), [&](uint32_t id) { return sameBytes(textOf(id), s); });
    }
    // The id of the first string met whose hash shares the high half of this one (most often the equal
    // string, when there is one), or npos: a caller that fetches its text before interning a run of
    // strings has their look-ups wait for memory together rather than one after another.
    uint32_t likelyId(uint64_t hash) const {
        return _firstOf(_tagOf(hash), [](uint32_t) { return true; });
    }

    // Whether two strings are equal: the short ones (most keys and values) in a few loads, without a
    // call, and those of up to 64 bytes (names, ingredients, paths) sixteen bytes at a time.
    static bool sameBytes(std::string_view a, std::string_view b) {
        const size_t n = a.size();
        if (n != b.size())
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(a.data());
        const auto* q = reinterpret_cast<const unsigned char*>(b.data());
        const auto same16 = [](const unsigned char* x, const unsigned char* y) {
            return ((_load64(x) ^ _load64(y)) | (_load64(x + 8) ^ _load64(y + 8))) == 0;
        };
        if (n > 16 && n <= 64) {
            for (size_t i = 0; i + 16 < n; i += 16)
                if (!same16(p + i, q + i))
                    return false;
            return same16(p + n - 16, q + n - 16);
        }
        if (n >= 8 && n <= 16)
            return ((_load64(p) ^ _load64(q)) | (_load64(p + n - 8) ^ _load64(q + n - 8))) == 0;
        if (n >= 4 && n < 8)
            return ((_load32(p) ^ _load32(q)) | (_load32(p + n - 4) ^ _load32(q + n - 4))) == 0;
        return n == 0 || std::memcmp(p, q, n) == 0;
    }

    // A 64-bit hash whose high half is as well mixed as its low half (the tag and the place come from
    // it): the words of the string folded by 128-bit products, eight or sixteen bytes at a time. Short
    // strings, the most of a data set's values, take one or two loads and two products.
    static uint64_t hashOf(std::string_view s) {
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        const size_t n = s.size();
        uint64_t seed = kSeed0 ^ (uint64_t(n) * kSeed1);
        uint64_t a = 0, b = 0;
        if (n <= 16) {
            if (n >= 8) {
                a = _load64(p);
                b = _load64(p + n - 8);
            } else if (n >= 4) {
                a = _load32(p);
                b = _load32(p + n - 4);
            } else if (n > 0) {
                a = (uint64_t(p[0]) << 16) | (uint64_t(p[n >> 1]) << 8) | uint64_t(p[n - 1]);
            }
        } else {
            size_t i = 0;
            for (; i + 16 < n; i += 16)
                seed = _mix(_load64(p + i) ^ kSeed1, _load64(p + i + 8) ^ seed);
            a = _load64(p + n - 16);
            b = _load64(p + n - 8);
        }
        return _mix(a ^ kSeed1, b ^ seed) * kSeed2 ^ seed;
    }
    // Asks the processor to fetch the slot a string of this hash is looked for at first: a large table
    // is read at random places, and a few fetches under way at once wait for memory together.
    void prefetch(uint64_t hash) const {
        __builtin_prefetch(_slots() + (_startOf(_tagOf(hash)) & (_slotCount() - 1)));
    }

    void shrinkToFit() {}

    // Room for expected strings without growing.
    template <class TextOf> void reserve(size_t expected, const TextOf&) {
        if (_frozen)
            _thaw();
        while (_own.size() < expected * 2)
            _grow();
    }

    // The bytes of the slots once frozen, for freezing them into a block shared with what they index:
    // the fewest slots that hold the strings at most half full, whatever room building had.
    size_t frozenBytes() const { return _frozenSlots() * sizeof(uint64_t); }
    // Copies the slots to `at` (frozenBytes() long, aligned for uint64_t) and reads them there from
    // then on; the caller keeps that memory alive as long as this set.
    void freezeInto(void* at) {
        const size_t count = _frozenSlots();
        auto* const to = static_cast<uint64_t*>(at);
        if (count == _slotCount()) {
            std::memcpy(to, _slots(), frozenBytes());
        } else {
            std::memset(to, 0, frozenBytes());
            _rehash(_slots(), _slotCount(), to, count);
        }
        _frozenCount = count;
        _frozen = to;
        _own = LargeTable<uint64_t>();
    }
    size_t bytes() const { return _own.bytes(); }

private:
    static constexpr uint64_t kSeed0 = 0x9E3779B97F4A7C15ull;
    static constexpr uint64_t kSeed1 = 0xD6E8FEB86659FD93ull;
    static constexpr uint64_t kSeed2 = 0xA0761D6478BD642Full;
    static uint64_t _load64(const unsigned char* p) {
        uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static uint64_t _load32(const unsigned char* p) {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // The two halves of the 128-bit product, folded.
    static uint64_t _mix(uint64_t a, uint64_t b) {
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        return uint64_t(product) ^ uint64_t(product >> 64);
    }

    // A slot holds id + 1 in its low half and the high half of the string's hash (its tag) in its high
    // half; 0 is a free slot. Looking starts at the tag's place, so most strings that are not the one
    // looked for are passed over without reading their text, and growing never reads a text again.
    static constexpr uint64_t kTagBits = 0xFFFFFFFF00000000ull;
    static uint64_t _tagOf(uint64_t hash) { return hash & kTagBits; }
    static size_t _startOf(uint64_t tagged) { return size_t(tagged >> 32); }
    static uint32_t _idOf(uint64_t stored) { return uint32_t(stored) - 1; }

    // The id of the first stored string of this tag that `match` takes, or npos.
    template <class Match> uint32_t _firstOf(uint64_t tag, const Match& match) const {
        const uint64_t* slots = _slots();
        const size_t mask = _slotCount() - 1;
        for (size_t i = _startOf(tag) & mask;; i = (i + 1) & mask) {
            const uint64_t stored = slots[i];
            if (stored == 0)
                return npos;
            if ((stored & kTagBits) == tag && match(_idOf(stored)))
                return _idOf(stored);
        }
    }

    const uint64_t* _slots() const { return _frozen ? _frozen : _own.data(); }
    size_t _slotCount() const { return _frozen ? _frozenCount : _own.size(); }

public:
    // The slots become its own again (before the memory they were frozen into goes); adding to a
    // frozen set does it first.
    void thaw() {
        if (_frozen)
            _thaw();
    }

private:
    void _thaw() {
        LargeTable<uint64_t> own(_ownPages);
        own.append(_frozen, _frozenCount);
        _own = std::move(own);
        _frozen = nullptr;
        _frozenCount = 0;
    }

    void _grow() {
        LargeTable<uint64_t> old = std::move(_own);
        _own = LargeTable<uint64_t>(_ownPages);
        _own.assign(old.size() * 2, 0);
        _rehash(old.data(), old.size(), _own.data(), _own.size());
    }
    // Puts the stored slots of `from` into the free table `to` (a power of two long); the tags tell
    // each slot's place, so no string is read.
    static void _rehash(const uint64_t* from, size_t fromCount, uint64_t* to, size_t toCount) {
        const size_t mask = toCount - 1;
        for (size_t k = 0; k < fromCount; ++k) {
            const uint64_t stored = from[k];
            if (stored == 0)
                continue;
            size_t i = _startOf(stored) & mask;
            while (to[i] != 0)
                i = (i + 1) & mask;
            to[i] = stored;
        }
    }
    // As many slots as building would have had for this many strings from the smallest start.
    size_t _frozenSlots() const {
        if (_frozen)
            return _frozenCount;
        size_t slots = 64;
        while ((_count + 1) * 2 > slots)
            slots *= 2;
        return std::min(slots, _own.size());
    }

    LargeTable<uint64_t> _own; // while building
    const uint64_t* _frozen = nullptr;
    size_t _frozenCount = 0;
    size_t _count = 0;
    bool _ownPages = false;
};

} // namespace tolvanex::textmatch
