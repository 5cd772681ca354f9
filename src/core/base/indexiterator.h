#pragma once

// The iterator of a read-only table whose elements are made on demand by operator[] (a record set's
// records): it walks the indexes and hands out each element by value.

#include <cstddef>
#include <iterator>

namespace tolvanex {

template <class Table, class Element> class IndexIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Element;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Element;

    IndexIterator() = default;
    IndexIterator(const Table* table, size_t i)
        : _table(table)
        , _i(i) {}
    Element operator*() const { return (*_table)[_i]; }
    IndexIterator& operator++() {
        ++_i;
        return *this;
    }
    IndexIterator operator++(int) {
        IndexIterator old = *this;
        ++_i;
        return old;
    }
    bool operator==(const IndexIterator& o) const { return _i == o._i; }

private:
    const Table* _table = nullptr;
    size_t _i = 0;
};

} // namespace tolvanex
