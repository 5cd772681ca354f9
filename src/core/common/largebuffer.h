#pragma once

// Memory for the large, short-lived byte buffers of a load (a data file's text, its deciphered JSON).
// A fresh 4 KB page costs a fault when first written, and on virtual machines a fault is slow enough
// that faulting in a few megabytes takes longer than reading them. Where the system offers transparent
// huge pages (Linux), a large buffer is mapped on its own at a 2 MB boundary and asks for huge pages, so
// it faults once per 2 MB; elsewhere, and for small sizes, it is ordinary heap memory.

#include <QByteArrayView>
#include <QFile>
#include <cstddef>
#include <string_view>

namespace tolvanex {

class LargeBuffer {
public:
    LargeBuffer() = default;
    // Room for `capacity` bytes, none of them written yet; size() is 0. An empty buffer when the
    // memory cannot be had (capacity() then reports 0).
    explicit LargeBuffer(size_t capacity);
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
    void _release();

    char* _data = nullptr;
    size_t _size = 0;
    size_t _capacity = 0;
    size_t _mapped = 0; // the length of our own mapping, 0 when the memory is from the heap
    void* _mapping = nullptr;
};

// The rest of an open file, read straight into a large buffer. False (and `out` empty) when the file
// cannot be read; a file that grows while it is read is read to its end all the same.
bool readRestOfFile(QFile& file, LargeBuffer& out);

// Asks the system to back the whole 2 MB pages inside [data, data + bytes) with huge pages before they
// are first written: for a large table that has been reserved but not filled yet. Does nothing where
// the system has no such pages.
void adviseHugePages(void* data, size_t bytes);

} // namespace tolvanex
