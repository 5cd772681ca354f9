#include "core/base/largebuffer.h"
#include "tst_corebase.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstring>

using namespace tolvanex;

namespace {

QByteArray patternOf(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 4093) & 0xFF);
    return bytes;
}

} // namespace

void TestLargeBuffer::filesReadWhole_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qint64>("skip");
    QTest::newRow("empty") << qsizetype(0) << qint64(0);
    QTest::newRow("one byte") << qsizetype(1) << qint64(0);
    QTest::newRow("a page less one") << qsizetype(4095) << qint64(0);
    QTest::newRow("just below the mapped size") << qsizetype((1 << 20) - 2) << qint64(0);
    QTest::newRow("over a huge page") << qsizetype((3 << 20) + 7) << qint64(0);
    QTest::newRow("rest after a read start") << qsizetype((1 << 20) + 100) << qint64(99);
}

void TestLargeBuffer::filesReadWhole() {
    QFETCH(qsizetype, size);
    QFETCH(qint64, skip);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    const QByteArray bytes = patternOf(size);
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    }
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QVERIFY(in.seek(skip));
    LargeBuffer read;
    QVERIFY(readRestOfFile(in, read));
    QCOMPARE(qsizetype(read.size()), size - skip);
    QVERIFY(read.bytes() == QByteArrayView(bytes).sliced(skip));

    QFile missing(dir.filePath(QStringLiteral("none.bin")));
    LargeBuffer none;
    QVERIFY(!readRestOfFile(missing, none)); // never opened
    QVERIFY(none.isEmpty());
}

void TestLargeBuffer::buffersMoveAndHoldTheirBytes() {
    for (const size_t capacity : {size_t(16), size_t(5) << 20}) {
        LargeBuffer a(capacity);
        QCOMPARE(a.capacity(), capacity);
        std::memset(a.data(), 'x', capacity);
        a.setSize(capacity + 10); // never past the room
        QCOMPARE(a.size(), capacity);
        LargeBuffer b(std::move(a));
        QVERIFY(a.data() == nullptr && a.size() == 0);
        QCOMPARE(b.view().find_first_not_of('x'), std::string_view::npos);
        a = std::move(b);
        QCOMPARE(a.size(), capacity);
        QCOMPARE(a.data()[capacity - 1], 'x');
    }
}

// A table grows across several huge pages (each growth moves what it holds), copies are its own, and
// the memory it maps is counted while it lives.
void TestLargeBuffer::tablesGrowPastHugePages() {
    for (const bool ownPages : {false, true}) {
        const size_t mappedBefore = largeBufferMappedBytes();
        LargeTable<uint32_t> table(ownPages);
        constexpr uint32_t count = 1500000; // about 6 MB
        for (uint32_t i = 0; i < count; ++i)
            table.push_back(i * 7);
        QVERIFY(largeBufferMappedBytes() > mappedBefore);
        const uint32_t more[] = {1, 2, 3};
        table.append(more, 3);
        QCOMPARE(table.size(), size_t(count) + 3);
        LargeTable<uint32_t> copy = table;
        table[5] = 0;
        bool same = true;
        for (uint32_t i = 0; i < count; ++i)
            same = same && copy[i] == i * 7;
        QVERIFY(same);
        QCOMPARE(copy.back(), 3u);
        QCOMPARE(table[5], 0u);
        table = LargeTable<uint32_t>();
        copy = LargeTable<uint32_t>();
        QCOMPARE(largeBufferMappedBytes(), mappedBefore);
    }
}

// The pieces of an arena never overlap, and tables keep their values whether they start in a piece,
// outgrow it, or find the arena full; what they hold outlives the arena itself.
void TestLargeBuffer::arenaPiecesAreApartAndOutliveIt() {
    const size_t mappedBefore = largeBufferMappedBytes();
    {
        LargeTable<uint32_t> first, grown, full;
        LargeBuffer odd;
        {
            LargeArena arena(size_t(1) << 20);
            first.reserveIn(arena, 1000);
            odd = arena.take(3);
            grown.reserveIn(arena, 2000);
            full.reserveIn(arena, size_t(1) << 20); // more than is left: room of its own
            QCOMPARE(arena.take(size_t(1) << 20).capacity(), size_t(0));
            QVERIFY(reinterpret_cast<uintptr_t>(grown.data()) % 64 == 0);
            QVERIFY(odd.data() >= reinterpret_cast<const char*>(first.data() + 1000));
            QVERIFY(reinterpret_cast<const char*>(grown.data()) >= odd.data() + 3);
        }
        std::memcpy(odd.data(), "abc", 3);
        for (uint32_t i = 0; i < 1000; ++i)
            first.push_back(i);
        for (uint32_t i = 0; i < 100000; ++i) // far past its piece
            grown.push_back(i * 3);
        for (uint32_t i = 0; i < 5000; ++i)
            full.push_back(i * 5);
        bool same = true;
        for (uint32_t i = 0; i < 1000; ++i)
            same = same && first[i] == i;
        for (uint32_t i = 0; i < 100000; ++i)
            same = same && grown[i] == i * 3;
        for (uint32_t i = 0; i < 5000; ++i)
            same = same && full[i] == i * 5;
        QVERIFY(same);
        QCOMPARE(odd.view(), std::string_view()); // its size is the caller's to set
        odd.setSize(3);
        QCOMPARE(odd.view(), std::string_view("abc"));
    }
    QCOMPARE(largeBufferMappedBytes(), mappedBefore); // the arena went with its last piece
}
