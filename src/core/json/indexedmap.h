#pragma once

// The object type of our JSON values: members stay in the order the file has them (many files rely
// on it), as in nlohmann's ordered_map, but an object of more than a few members also keeps a hash
// index of its keys, so that parsing an object of N members is linear and a lookup takes constant
// time. The index holds positions, never pointers, so copying and moving the members keep it valid.
// Lookups never change the object: several threads may read one shared document at once.
//
// A member is a std::pair<const std::string, Json>, which cannot be moved without the chance of an
// exception (its key is const, so it is copied), and std::vector copies such elements whole when it
// grows: every member's subtree would be deep-copied at each doubling. This map grows its storage
// itself instead, copying only the keys and moving the values.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/ordered_map.hpp>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tolvanex::json {

template <class K> inline constexpr bool isKeyLike = std::is_convertible_v<const K&, std::string_view>;

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct IndexedMap : nlohmann::ordered_map<Key, T, IgnoredLess, Allocator> {
    using Base = nlohmann::ordered_map<Key, T, IgnoredLess, Allocator>;
    using Container = typename Base::Container;
    using key_type = Key;
    using mapped_type = T;
    using iterator = typename Base::iterator;
    using const_iterator = typename Base::const_iterator;
    using size_type = typename Base::size_type;
    using value_type = typename Base::value_type;
    using key_compare = typename Base::key_compare;

    IndexedMap() noexcept(noexcept(Base())) = default;
    explicit IndexedMap(const Allocator& alloc)
        : Base(alloc) {}
    template <class It>
    IndexedMap(It first, It last, const Allocator& alloc = Allocator())
        : Base(first, last, alloc) {
        _rebuild();
    }
    IndexedMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
        : Base(init, alloc) {
        _rebuild();
    }

    template <class K, std::enable_if_t<isKeyLike<K>, int> = 0>
    std::pair<iterator, bool> emplace(K&& key, T&& t) {
        if (const auto found = _position(key); found != npos)
            return {this->begin() + std::ptrdiff_t(found), false};
        _makeRoom();
        Container::emplace_back(std::forward<K>(key), std::forward<T>(t));
        _added();
        return {std::prev(this->end()), true};
    }

    template <class K, std::enable_if_t<isKeyLike<K>, int> = 0> T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T{}).first->second;
    }

    template <class K, std::enable_if_t<isKeyLike<K>, int> = 0> T& at(const K& key) {
        const auto it = find(key);
        if (it == this->end())
            throw std::out_of_range("key not found");
        return it->second;
    }
    template <class K, std::enable_if_t<isKeyLike<K>, int> = 0> const T& at(const K& key) const {
        const auto it = find(key);
        if (it == this->end())
            throw std::out_of_range("key not found");
        return it->second;
    }

    template <class K, std::enable_if_t<isKeyLike<K>, int> = 0> iterator find(const K& key) {
        const auto found = _position(key);
        return found == npos ? this->end() : this->begin() + std::ptrdiff_t(found);
    }
    template <class K, std::enable_if_t<isKeyLike<K>, int> = 0> const_iterator find(const K& key) const {
        const auto found = _position(key);
        return found == npos ? this->end() : this->begin() + std::ptrdiff_t(found);
    }
    template <class K, std::enable_if_t<isKeyLike<K>, int> = 0> size_type count(const K& key) const {
        return _position(key) == npos ? 0 : 1;
    }

    // Erasing shifts the positions behind it, so the index is rebuilt: as costly as the shift itself.
    template <class K, std::enable_if_t<isKeyLike<K>, int> = 0> size_type erase(const K& key) {
        const auto found = _position(key);
        if (found == npos)
            return 0;
        Base::erase(this->begin() + std::ptrdiff_t(found));
        _rebuild();
        return 1;
    }
    iterator erase(iterator pos) {
        const auto offset = pos - this->begin();
        Base::erase(pos);
        _rebuild();
        return this->begin() + offset;
    }
    iterator erase(iterator first, iterator last) {
        const auto offset = first - this->begin();
        Base::erase(first, last);
        _rebuild();
        return this->begin() + offset;
    }

    std::pair<iterator, bool> insert(value_type&& value) {
        if (const auto found = _position(value.first); found != npos)
            return {this->begin() + std::ptrdiff_t(found), false};
        _makeRoom();
        Container::push_back(std::move(value));
        _added();
        return {std::prev(this->end()), true};
    }
    std::pair<iterator, bool> insert(const value_type& value) {
        if (const auto found = _position(value.first); found != npos)
            return {this->begin() + std::ptrdiff_t(found), false};
        _makeRoom();
        Container::push_back(value);
        _added();
        return {std::prev(this->end()), true};
    }
    template <class It> void insert(It first, It last) {
        for (; first != last; ++first)
            insert(*first);
    }

    // Room for n members without growing again (the parser knows each object's size in advance).
    void reserve(size_type n) {
        if (n > this->capacity())
            _relocate(n);
    }

    void clear() noexcept {
        Container::clear();
        _slots.clear();
    }

private:
    static constexpr size_type npos = size_type(-1);
    // Up to this many members a scan is as quick as hashing and costs no memory.
    static constexpr size_type scanLimit = 16;

    static size_t _hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    std::string_view _keyAt(size_type i) const { return Container::operator[](i).first; }

    template <class K, std::enable_if_t<isKeyLike<K>, int> = 0> size_type _position(const K& key) const {
        const std::string_view wanted(key);
        if (_slots.empty()) {
            for (size_type i = 0; i < this->size(); ++i) {
                if (_keyAt(i) == wanted)
                    return i;
            }
            return npos;
        }
        const size_t mask = _slots.size() - 1;
        for (size_t s = _hash(wanted) & mask;; s = (s + 1) & mask) {
            const std::uint32_t slot = _slots[s];
            if (slot == 0)
                return npos;
            if (_keyAt(slot - 1) == wanted)
                return slot - 1;
        }
    }

    // Slot values are positions + 1; 0 marks a free slot. The table is at most half full.
    void _place(size_type position) {
        const size_t mask = _slots.size() - 1;
        size_t s = _hash(_keyAt(position)) & mask;
        while (_slots[s] != 0)
            s = (s + 1) & mask;
        _slots[s] = std::uint32_t(position + 1);
    }

    void _makeRoom() {
        if (this->size() == this->capacity())
            _relocate(std::max<size_type>(4, this->capacity() * 2));
    }

    // New storage for capacity members: keys copied, values moved (which never throws). Should a key's
    // copy fail, the values already moved go back, so the object is as it was.
    void _relocate(size_type capacity) {
        Container& members = *this;
        Container grown;
        grown.reserve(capacity);
        try {
            for (auto& member : members)
                grown.emplace_back(std::piecewise_construct, std::forward_as_tuple(member.first),
                                   std::forward_as_tuple(std::move(member.second)));
        } catch (...) {
            for (size_type i = 0; i < grown.size(); ++i)
                members[i].second = std::move(grown[i].second);
            throw;
        }
        members.swap(grown);
    }

    void _added() {
        const size_type n = this->size();
        if (n <= scanLimit)
            return;
        if (_slots.empty() || n * 2 > _slots.size())
            _rebuild();
        else
            _place(n - 1);
    }

    void _rebuild() {
        _slots.clear();
        const size_type n = this->size();
        if (n <= scanLimit)
            return;
        size_t capacity = 64;
        while (capacity < n * 4)
            capacity *= 2;
        _slots.assign(capacity, 0);
        for (size_type i = 0; i < n; ++i)
            _place(i);
    }

    std::vector<std::uint32_t> _slots;
};

} // namespace tolvanex::json
