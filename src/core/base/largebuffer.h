#pragma once

// Memory for the large, short-lived byte buffers of a load (a data file's text, its deciphered JSON).
// A fresh 4 KB page costs a fault when first written, and on virtual machines a fault is slow enough
// that faulting in a few megabytes takes longer than reading them. Where the system offers transparent
// huge pages (Linux), a large buffer is mapped on its own at a 2 MB boundary and asks for huge pages, so
// it faults once per 2 MB; elsewhere, and for small sizes, it is ordinary heap memory.

#include <QByteArrayView>
#include <QFile>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tolvanex {

inline constexpr size_t kHugePageBytes = size_t(2) << 20;

class LargeBuffer {
public:
    LargeBuffer() = default;
    // Room for `capacity` bytes, none of them written yet; size() is 0. An empty buffer when the
    // memory cannot be had (capacity() then reports 0). With ownPages the buffer is a mapping of its
    // own whatever its size (memory a build writes fast and gives back soon: a huge page costs one
    // fault where 512 small ones cost hundreds of times more).
    explicit LargeBuffer(size_t capacity, bool ownPages = false);
    // Room for exactly `capacity` bytes that will all be written. A table of some hundred kilobytes is a
    // mapping of its own whose pages are all asked for in one call (a page at a time, each a fault,
    // costs many times more on a virtual machine; a huge page would cost memory it does not use); a
    // larger one is as above, a smaller one heap memory.
    static LargeBuffer exact(size_t capacity);
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    char* data() { return _data; }
    const char* data() const { return _data; }
    size_t size() const { return _size; }
    size_t capacity() const { return _capacity; }
    bool isEmpty() const { return _size == 0; }
    // The bytes in use, at most capacity().
    void setSize(size_t size) { _size = size < _capacity ? size : _capacity; }

    std::string_view view() const { return {_data, _size}; }
    QByteArrayView bytes() const { return {_data, qsizetype(_size)}; }

private:
    friend class LargeArena;
    void _release();

    char* _data = nullptr;
    size_t _size = 0;
    size_t _capacity = 0;
    size_t _mapped = 0; // the length of our own mapping, 0 when the memory is from the heap
    size_t _backed = 0; // the part of it counted as in use (largeBufferMappedBytes)
    void* _mapping = nullptr;
    std::shared_ptr<const LargeBuffer> _arena; // a piece of an arena's memory: the arena's
};

// One large buffer that the tables of one build share, handed out piece after piece, so that several
// tables of a few hundred kilobytes share huge pages instead of each faulting in one of its own. A
// piece keeps the arena's memory alive; a table that outgrows its piece moves to memory of its own.
class LargeArena {
public:
    LargeArena() = default;
    explicit LargeArena(size_t capacity);
    // A piece of `bytes`, aligned to 64; an empty buffer when the rest of the arena is too small.
    LargeBuffer take(size_t bytes);

private:
    std::shared_ptr<LargeBuffer> _memory;
    size_t _used = 0;
};

// A growable table of plain values (a set's records, a hash table's slots) in a LargeBuffer: a large
// table costs one fault per 2 MB instead of one per 4 KB. Grows by doubling; copies are deep.
template <class T> class LargeTable {
    static_assert(std::is_trivially_copyable_v<T>, "a large table holds plain values");

public:
    LargeTable() = default;
    // ownPages: see LargeBuffer (a table that is built and given back within one load).
    explicit LargeTable(bool ownPages)
        : _ownPages(ownPages) {}
    LargeTable(const LargeTable& other)
        : _ownPages(other._ownPages) {
        append(other.data(), other.size());
    }
    LargeTable& operator=(const LargeTable& other) {
        if (this != &other) {
            clear();
            append(other.data(), other.size());
        }
        return *this;
    }
    LargeTable(LargeTable&& other) noexcept
        : _buffer(std::move(other._buffer))
        , _size(std::exchange(other._size, 0))
        , _ownPages(other._ownPages) {}
    LargeTable& operator=(LargeTable&& other) noexcept {
        _buffer = std::move(other._buffer);
        _size = std::exchange(other._size, 0);
        _ownPages = other._ownPages;
        return *this;
    }

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    size_t capacity() const { return _buffer.capacity() / sizeof(T); }
    T* data() { return reinterpret_cast<T*>(_buffer.data()); }
    const T* data() const { return reinterpret_cast<const T*>(_buffer.data()); }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& back() { return data()[_size - 1]; }
    const T& back() const { return data()[_size - 1]; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + _size; }

    void reserve(size_t n) {
        if (n > capacity())
            _reallocate(n);
    }
    void push_back(const T& value) {
        if (_size == capacity())
            _reallocate(std::max<size_t>(64, _size * 2));
        data()[_size++] = value;
    }
    void append(const T* values, size_t n) {
        if (n == 0)
            return;
        if (_size + n > capacity())
            _reallocate(std::max(_size + n, _size * 2));
        std::memcpy(data() + _size, values, n * sizeof(T));
        _size += n;
    }
    // Room for exactly n values that will all be written (see LargeBuffer::exact).
    void reserveExact(size_t n) {
        if (n <= capacity())
            return;
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        LargeBuffer exact = LargeBuffer::exact(n * sizeof(T));
        if (exact.capacity() < n * sizeof(T))
            throw std::bad_alloc();
        if (_size)
            std::memcpy(exact.data(), _buffer.data(), _size * sizeof(T));
        _buffer = std::move(exact);
    }
    // Room for n values in a piece of the arena, or as reserve() gives it where the arena has no room.
    void reserveIn(LargeArena& arena, size_t n) {
        if (n <= capacity())
            return;
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        LargeBuffer piece = arena.take(n * sizeof(T));
        if (piece.capacity() < n * sizeof(T)) {
            reserve(n);
            return;
        }
        if (_size)
            std::memcpy(piece.data(), _buffer.data(), _size * sizeof(T));
        _buffer = std::move(piece);
    }
    // n values, each `fill` (a table in pages of its own keeps its way of growing; any other takes room
    // of exactly their size).
    void assign(size_t n, const T& fill) {
        _size = 0;
        if (_ownPages)
            reserve(n);
        else
            reserveExact(n);
        std::fill_n(data(), n, fill);
        _size = n;
    }
    void clear() { _size = 0; }
    friend bool operator==(const LargeTable& a, const LargeTable& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    // Bytes held.
    size_t bytes() const { return _buffer.capacity(); }

private:
    void _reallocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        // Pages of its own come a huge page at a time: the room up to the next one costs nothing more.
        if (_ownPages)
            n = std::max(n, kHugePageBytes / sizeof(T));
        LargeBuffer larger(n * sizeof(T), _ownPages);
        if (larger.capacity() < n * sizeof(T))
            throw std::bad_alloc();
        if (_size)
            std::memcpy(larger.data(), _buffer.data(), _size * sizeof(T));
        _buffer = std::move(larger);
    }

    LargeBuffer _buffer;
    size_t _size = 0;
    bool _ownPages = false;
};

// The rest of an open file, read straight into a large buffer. False (and `out` empty) when the file
// cannot be read; a file that grows while it is read is read to its end all the same.
bool readRestOfFile(QFile& file, LargeBuffer& out);

// The bytes of every large buffer's own mapping alive now, rounded to whole huge pages as the system
// backs them (heap memory is not counted): for the benchmarks' accounting of what a set holds.
size_t largeBufferMappedBytes();

} // namespace tolvanex
