#include "core/base/largebuffer.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tolvanex {

namespace {

constexpr size_t kHugePage = kHugePageBytes;
// Below this a buffer is ordinary heap memory: the rounding up to a whole huge page would cost more
// memory than the faults it saves.
constexpr size_t kLargeFrom = size_t(1) << 20;

constexpr size_t kSmallPage = 4096;
// Below this an exact buffer is ordinary heap memory too: a mapping costs more than the few pages.
constexpr size_t kExactFrom = size_t(64) << 10;
#if defined(MADV_POPULATE_WRITE)
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23; // Linux's number for it, where the headers are older than 5.14
#endif

size_t roundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

std::atomic<size_t> mappedNow{0};

} // namespace

size_t largeBufferMappedBytes() {
    return mappedNow.load(std::memory_order_relaxed);
}

LargeBuffer::LargeBuffer(size_t capacity, bool ownPages) {
    if (capacity == 0)
        return;
#if defined(MADV_HUGEPAGE)
    if ((ownPages || capacity >= kLargeFrom) && capacity < SIZE_MAX / 2) {
        // Mapped one huge page longer than needed, so that a 2 MB boundary lies inside; the pages
        // before it and after the end are never written, so they cost no memory.
        const size_t length = roundUp(capacity, kHugePage) + kHugePage;
        void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping != MAP_FAILED) {
            auto* aligned = reinterpret_cast<char*>(roundUp(reinterpret_cast<uintptr_t>(mapping), kHugePage));
            madvise(aligned, roundUp(capacity, kHugePage), MADV_HUGEPAGE);
            _mapping = mapping;
            _mapped = length;
            _backed = roundUp(capacity, kHugePage);
            mappedNow.fetch_add(_backed, std::memory_order_relaxed);
            _data = aligned;
            _capacity = capacity;
            return;
        }
    }
#endif
    _data = static_cast<char*>(std::malloc(capacity));
    if (_data)
        _capacity = capacity;
}

LargeBuffer LargeBuffer::exact(size_t capacity) {
    // A large buffer takes huge pages (fewer faults, and fewer misses while it is read); a small one
    // ordinary heap memory.
    if (capacity < kExactFrom || capacity >= kLargeFrom)
        return LargeBuffer(capacity);
    LargeBuffer buffer;
#if defined(MADV_HUGEPAGE)
    const size_t length = roundUp(capacity, kSmallPage);
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping != MAP_FAILED) {
        madvise(mapping, length, MADV_NOHUGEPAGE);
        // Where the system cannot (before Linux 5.14), the pages come a fault at a time.
        madvise(mapping, length, kPopulateWrite);
        buffer._mapping = mapping;
        buffer._mapped = length;
        buffer._backed = length;
        mappedNow.fetch_add(length, std::memory_order_relaxed);
        buffer._data = static_cast<char*>(mapping);
        buffer._capacity = capacity;
        return buffer;
    }
#endif
    return LargeBuffer(capacity);
}

LargeBuffer::~LargeBuffer() {
    _release();
}

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : _data(std::exchange(other._data, nullptr))
    , _size(std::exchange(other._size, 0))
    , _capacity(std::exchange(other._capacity, 0))
    , _mapped(std::exchange(other._mapped, 0))
    , _backed(std::exchange(other._backed, 0))
    , _mapping(std::exchange(other._mapping, nullptr))
    , _arena(std::move(other._arena)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
    if (this != &other) {
        _release();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
        _capacity = std::exchange(other._capacity, 0);
        _mapped = std::exchange(other._mapped, 0);
        _backed = std::exchange(other._backed, 0);
        _mapping = std::exchange(other._mapping, nullptr);
        _arena = std::move(other._arena);
    }
    return *this;
}

LargeArena::LargeArena(size_t capacity)
    : _memory(std::make_shared<LargeBuffer>(capacity, true)) {}

LargeBuffer LargeArena::take(size_t bytes) {
    LargeBuffer piece;
    if (!_memory)
        return piece;
    const size_t at = roundUp(_used, 64);
    if (at > _memory->capacity() || bytes > _memory->capacity() - at)
        return piece;
    _used = at + bytes;
    piece._data = _memory->data() + at;
    piece._capacity = bytes;
    piece._arena = _memory;
    return piece;
}

bool readRestOfFile(QFile& file, LargeBuffer& out) {
    out = LargeBuffer();
    const qint64 expected = file.size() - file.pos();
    const size_t capacity = size_t(expected > 0 ? expected : 0) + 1; // one more: a file that grew shows it
    LargeBuffer buffer(capacity);
    if (buffer.capacity() < capacity)
        return false;
    size_t done = 0;
    for (;;) {
        const qint64 n = file.read(buffer.data() + done, qint64(buffer.capacity() - done));
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += size_t(n);
        if (done == buffer.capacity()) {
            // Grown since its size was asked: room for twice as much, the bytes so far moved over.
            LargeBuffer larger(buffer.capacity() * 2);
            if (larger.capacity() < buffer.capacity() * 2)
                return false;
            std::memcpy(larger.data(), buffer.data(), done);
            buffer = std::move(larger);
        }
    }
    buffer.setSize(done);
    out = std::move(buffer);
    return true;
}

void LargeBuffer::_release() {
    if (_arena) { // the arena's memory goes with its last piece
        _arena.reset();
        _data = nullptr;
        _size = _capacity = 0;
        return;
    }
#if defined(MADV_HUGEPAGE)
    if (_mapping) {
        mappedNow.fetch_sub(_backed, std::memory_order_relaxed);
        munmap(_mapping, _mapped);
        _mapping = nullptr;
        _data = nullptr;
    }
#endif
    std::free(_data);
    _data = nullptr;
    _size = _capacity = _mapped = _backed = 0;
}

} // namespace tolvanex
