// The encrypted-file reader: strict Base64, AES-256-CTR with a full 128-bit counter, strict PKCS #7 and
// UTF-8 repair, checked against vectors made with the openssl command line; the encipher tool; and the
// build's enciphering of assets and of the sample repository.

#include "core/config/appconfig.h"
#include "core/crypto/base64.h"
#include "core/crypto/encrypteddatafile.h"
#include "testcipher.h"
#include "testservices.h"
#include "tools/encrypt-asset/encipher.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <openssl/evp.h>

using namespace tolvanex;

namespace {

// The fixtures' test key and IV (tests/fixtures/crypto/make-vectors.sh).
const QByteArray testKeyHex = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
// The first counter block. Its last byte is 0xff, so already the step to the second block carries:
// the ending fe ff becomes ff 00.
const QByteArray testIvHex = "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff";
// The settings take key and IV as Base64, while the enciphering helpers use the hex forms above.
// Both forms must stand for the same bytes, or every round trip in these tests fails.
const QString testKey = QStringLiteral("YD3rEBXKcb4rc67whX13gR81LAc7YQjXLZgQowkU3/Q=");
const QString testIv = QStringLiteral("8PHy8/T19vf4+fr7/P3+/w==");

// A file that cannot be opened gives an empty array, the same as an empty file, so tests that
// depend on the content check that it is not empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray fixture(const QString& name) {
    return readFile(QStringLiteral(TOLVANEX_SOURCE_DIR "/tests/fixtures/crypto/") + name);
}

// Exact blocks through AES-256-CTR under the test key, with no padding added: a file of any last block.
QByteArray rawFile(const QByteArray& blocks) {
    // Unlike `encipher`, this leaves the padding to the caller, which lets a test build last
    // blocks that a proper writer would never produce.
    const QByteArray key = QByteArray::fromHex(testKeyHex), iv = QByteArray::fromHex(testIvHex);
    // The deleter frees the context on every way out.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    // Counter mode gives as many bytes as it takes, so this size is exact and the update below
    // fills all of it.
    QByteArray out(blocks.size(), Qt::Uninitialized);
    int n = 0;
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    // One update does the whole job: counter mode holds no partial block back, so there is nothing
    // left for a final call to write.
    EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(blocks.data()), static_cast<int>(blocks.size()));
    return out.toBase64();
}

// Key and IV are fixed, so equal plain texts always give equal files.
QByteArray encipher(const QByteArray& plain) {
    return tools::encipherToBase64(plain, QByteArray::fromHex(testKeyHex), QByteArray::fromHex(testIvHex));
}

// Turns a thrown `DecryptError` into its message so that it can be compared; an exception of
// another type passes through and fails the test.
QString errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const DecryptError& e) {
        return e.message();
    }
    // A marker instead of an empty string: a call that wrongly succeeds can then not be taken for
    // one with an empty message.
    return QStringLiteral("<no error>");
}

} // namespace

class TestCrypto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void base64_data();
    void base64();
    void base64AgreesWithQtOnEveryByteAndLength();
    void base64TakesOrNamesEveryCharacterAnywhere();
    void opensslVectors_data();
    void opensslVectors();
    void malformedUtf8IsReplaced_data();
    void malformedUtf8IsReplaced();
    void badFilesFail_data();
    void badFilesFail();
    void badSettingsFailWithoutShowingThem_data();
    void badSettingsFailWithoutShowingThem();
    void keystreamRestartsForEveryFile();
    void largeFilesReadAlikeOnAnyNumberOfThreads_data();
    void largeFilesReadAlikeOnAnyNumberOfThreads();
    void encipherRoundTripsThroughTheReader();
    void encryptAssetTool();
    void buildEnciphersWithItsOwnKey();

private:
    std::unique_ptr<tolvanex::TestServices> _services; // the test key and IV are in force while it lives
};

// Runs once, before all tests. The `_decryptJson` functions take no key and work with the settings
// in force, so they need these services; `decryptDataFile` is given its key and IV directly.
void TestCrypto::initTestCase() {
    _services = std::make_unique<TestServices>([](AppConfig& c) {
        c.dataKey = testKey;
        c.dataIv = testIv;
    });
}

void TestCrypto::base64_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QString length = "Invalid Base64: length is not a multiple of 4";
    const QString misplaced = "Invalid Base64: \"=\" may only be the last one or two characters";
    const QString bits = "Invalid Base64: the last character has non-zero unused bits";
    auto badChar = [](int at) {
        return QString("Invalid Base64: the character at offset %1 is not in the Base64 alphabet").arg(at);
    };
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << QString();
    QTest::newRow("one byte") << QByteArray("Zg==") << QByteArray("f") << QString();
    QTest::newRow("two bytes") << QByteArray("Zm8=") << QByteArray("fo") << QString();
    QTest::newRow("three bytes") << QByteArray("Zm9v") << QByteArray("foo") << QString();
    QTest::newRow("four bytes") << QByteArray("Zm9vYg==") << QByteArray("foob") << QString();
    // The values 62, 63, 62, 63 give the bits 111110 111111 111110 111111, which regroup to fb ff
    // bf.
    QTest::newRow("+ and /") << QByteArray("+/+/") << QByteArray::fromHex("fbffbf") << QString();
    QTest::newRow("missing ==") << QByteArray("Zg") << QByteArray() << length;
    QTest::newRow("missing =") << QByteArray("Zm8") << QByteArray() << length;
    // Length is judged before the characters: five characters give the length error, not one about
    // the line break.
    QTest::newRow("trailing line break") << QByteArray("Zm9v\n") << QByteArray() << length;
    // Eight characters pass the length check, so here the line break is named, at offset 4.
    QTest::newRow("line break inside") << QByteArray("Zm9v\nZm9") << QByteArray() << badChar(4);
    QTest::newRow("space") << QByteArray("Zm 9") << QByteArray() << badChar(2);
    // The "-" at offset 8 and the "_" after it are both wrong; the first one is reported.
    QTest::newRow("url alphabet") << QByteArray("Zm9vYmFy-_==") << QByteArray() << badChar(8);
    QTest::newRow("non-ASCII") << QByteArray("Zm9\xc3") << QByteArray() << badChar(3);
    QTest::newRow("= inside last quantum") << QByteArray("Zg=v") << QByteArray() << misplaced;
    // "==" would be right at the end of a quantum, but only the last quantum of the text may have
    // it.
    QTest::newRow("= in an earlier quantum") << QByteArray("Zg==Zm9v") << QByteArray() << misplaced;
    QTest::newRow("three =") << QByteArray("Z===") << QByteArray() << misplaced;
    QTest::newRow("four =") << QByteArray("Zm9v====") << QByteArray() << misplaced;
    // "h" is 33, or 100001. Its top two bits complete the byte "f" and the other four, 0001, are
    // left over; "g" is 32 and leaves zeros.
    QTest::newRow("unused bits after one byte") << QByteArray("Zh==") << QByteArray() << bits;
    // "9" is 61, or 111101, and leaves the bits 01 unused; "8" would leave 00.
    QTest::newRow("unused bits after two bytes") << QByteArray("Zm9=") << QByteArray() << bits;
}

void TestCrypto::base64() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QByteArray out;
    QString message;
    const bool ok = base64::decode(text, out, message);
    // The message must be empty on success and exact on failure. The output is compared only after
    // success, since nothing is promised about it otherwise.
    QCOMPARE(message, error);
    QCOMPARE(ok, error.isEmpty());
    if (ok)
        QCOMPARE(out, bytes);
}

void TestCrypto::base64AgreesWithQtOnEveryByteAndLength() {
    QByteArray all;
    // 7 is odd, so each run of 256 steps gives every byte value once. Adding `i / 256` shifts the
    // second and third run by one and two, so the runs are not copies of each other.
    for (int i = 0; i < 3 * 256; ++i)
        all.append(static_cast<char>(i * 7 + i / 256));
    // Goes through each length up to 16, then in growing steps. The short lengths cover all three
    // remainders modulo 3, thus no, one and two padding characters.
    for (qsizetype n = 0; n <= all.size(); n += 1 + n / 16) {
        const QByteArray bytes = all.left(n);
        QByteArray out;
        QString error;
        QVERIFY2(base64::decode(bytes.toBase64(), out, error), qPrintable(error));
        QCOMPARE(out, bytes);
    }
}

// Every byte value at every place of a text long enough to be decoded in whole blocks: a character of
// the alphabet decodes as Qt decodes it, "=" is padding out of place, anything else is named at its
// offset.
void TestCrypto::base64TakesOrNamesEveryCharacterAnywhere() {
    // 150 is a multiple of 3, so the text is 200 characters with no padding of its own.
    QByteArray bytes(150, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 37 + 11);
    const QByteArray sound = bytes.toBase64();
    const QByteArray alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    // The last quantum is left out, because "=" can be legal there. That leaves offsets 0 to 195.
    for (qsizetype at = 0; at < sound.size() - 4; ++at) {
        for (int c = 0; c < 256; ++c) {
            QByteArray text = sound;
            text[at] = static_cast<char>(c);
            QByteArray out;
            QString error;
            const bool ok = base64::decode(text, out, error);
            const QString where = QStringLiteral("byte %1 at %2").arg(c).arg(at);
            if (alphabet.contains(static_cast<char>(c))) {
                QVERIFY2(ok, qPrintable(where));
                // The changed character changes the bytes as well, so the comparison is with Qt's
                // reading of the changed text, not with the first array.
                QVERIFY2(out == QByteArray::fromBase64(text), qPrintable(where));
            } else if (c == '=') {
                QCOMPARE(error,
                         QStringLiteral("Invalid Base64: \"=\" may only be the last one or two characters"));
            } else {
                QCOMPARE(error,
                         QStringLiteral("Invalid Base64: the character at offset %1 is not in the Base64 "
                                        "alphabet")
                             .arg(at));
            }
        }
    }
}

void TestCrypto::opensslVectors_data() {
    QTest::addColumn<QString>("name");
    // The IV varies by row, because the counter cases need particular starting values.
    QTest::addColumn<QByteArray>("ivHex");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray iv = testIvHex;
    // A full block of text is followed by a whole block of padding, so 16 bytes become 32.
    QTest::newRow("16 bytes take two blocks") << "block16" << iv << fixture("block16.plain");
    QTest::newRow("several blocks, UTF-8") << "multiblock" << iv << fixture("multiblock.plain");
    // The low eight bytes are all ff, so the second block's counter must be 0001020304050608
    // followed by zeros. A 64-bit counter would leave the 07 as it is.
    QTest::newRow("counter carries past the low 64 bits")
        << "carry64" << QByteArray("0001020304050607ffffffffffffffff") << fixture("carry64.plain");
    // The second block uses a counter of all zeros: the overflow is dropped.
    QTest::newRow("counter wraps from all 0xFF")
        << "wrap" << QByteArray("ffffffffffffffffffffffffffffffff") << fixture("wrap.plain");
    // The expected text is written out here because the reader returns it repaired, with U+FFFD in
    // place of the malformed bytes.
    QTest::newRow("malformed UTF-8 inside")
        << "malformed" << iv
        << QStringLiteral(
               u"{\"a\":\"caf\uFFFD\",\"b\":\"\uFFFD\",\"c\":\"\uFFFD\",\"d\":\"\uFFFD\uFFFD\uFFFD\","
               u"\"e\":\"\uFFFD\uFFFD\uFFFD\",\"f\":\"\u00e9\"}")
               .toUtf8();
}

void TestCrypto::opensslVectors() {
    QFETCH(QString, name);
    QFETCH(QByteArray, ivHex);
    QFETCH(QByteArray, expected);
    const QByteArray text = fixture(name + ".b64");
    // A missing fixture reads as empty; stopping here shows that cause instead of a decipher
    // error.
    QVERIFY(!text.isEmpty());
    QVERIFY(!expected.isEmpty());
    const QString iv = QString::fromLatin1(QByteArray::fromHex(ivHex).toBase64());
    QCOMPARE(decryptDataFile(text, testKey, iv), expected);
    // `_decryptJson` uses the IV in force, so only rows with the standard test IV can go through
    // it.
    if (ivHex == testIvHex)
        QCOMPARE(_decryptJson(QString::fromLatin1(text)), QString::fromUtf8(expected));
}

// The count of U+FFFD matters. A cut-off but so far valid sequence gives one mark for all its
// bytes; a byte that cannot continue the sequence is judged afresh.
void TestCrypto::malformedUtf8IsReplaced_data() {
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lone continuation") << QByteArray("\x80") << QStringLiteral(u"\uFFFD");
    // C0 can never start a sequence and AF cannot stand alone, hence two marks.
    QTest::newRow("overlong two bytes") << QByteArray("\xc0\xaf") << QStringLiteral(u"\uFFFD\uFFFD");
    // After E0 the next byte must be A0 or higher, so 80 does not belong to it and each of the
    // three bytes gets its own mark.
    QTest::newRow("overlong three bytes")
        << QByteArray("\xe0\x80\xaf") << QStringLiteral(u"\uFFFD\uFFFD\uFFFD");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral(u"\uFFFD\uFFFD\uFFFD");
    // F4 may be followed by at most 8F; 90 would lead past U+10FFFF, so all four bytes stand
    // alone.
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                    << QStringLiteral(u"\uFFFD\uFFFD\uFFFD\uFFFD");
    QTest::newRow("not a lead byte") << QByteArray("\xf5\x80") << QStringLiteral(u"\uFFFD\uFFFD");
    // E2 82 is a good start of a three-byte sequence, so the pair gives a single mark and the "z"
    // survives.
    QTest::newRow("cut short by ASCII") << QByteArray("\xe2\x82z") << QStringLiteral(u"\uFFFDz");
    QTest::newRow("cut short by the end") << QByteArray("a\xf0\x9f\x98") << QStringLiteral(u"a\uFFFD");
    // Sixteen ASCII characters come first, so a reader that skips ASCII in larger steps must still
    // stop at the right byte.
    QTest::newRow("after a long ASCII run")
        << QByteArray("0123456789abcdef\xff!") << QStringLiteral(u"0123456789abcdef\uFFFD!");
    QTest::newRow("valid four bytes stay")
        << QByteArray("\xf0\x9f\x98\x80 \xd8\xaf") << QStringLiteral(u"\U0001F600 \u062F");
}

void TestCrypto::malformedUtf8IsReplaced() {
    QFETCH(QByteArray, plain);
    QFETCH(QString, expected);
    QCOMPARE(_decryptJsonBytes(encipher(plain)), expected.toUtf8());
    // The reader for large files must repair exactly as the ordinary one does.
    QVERIFY(_decryptJsonLarge(encipher(plain)).bytes() == expected.toUtf8());
}

void TestCrypto::badFilesFail_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    const QString pad = "Invalid or corrupted pad block";
    const QByteArray good = encipher("{}");
    QTest::newRow("no characters") << QByteArray() << "Input data is empty: there is no block to unpad";
    // Sound Base64, and counter mode could decipher 17 bytes; the reader itself has to insist on
    // whole blocks.
    QTest::newRow("17 bytes") << QByteArray(17, 'x').toBase64()
                              << "Input data length must be a multiple of cipher's block size";
    QTest::newRow("line break after the text") << good + "\n"
                                               << "Invalid Base64: length is not a multiple of 4";
    // Takes seven characters of the good text and adds the line break, eight in all, so the length
    // check passes and offset 4 is named.
    QTest::newRow("line break inside the text")
        << good.left(4) + "\n" + good.mid(4, 3)
        << "Invalid Base64: the character at offset 4 is not in the Base64 alphabet";
    QTest::newRow("last byte 0") << rawFile(QByteArray(15, 'x') + '\0') << pad;
    // 32 bytes, of which the last 17 all hold 17. The run is consistent, but padding can be no
    // longer than one block of 16.
    QTest::newRow("last byte 17") << rawFile(QByteArray(15, 'x') + QByteArray(17, '\x11')) << pad;
    // 13 + 3 = 16 bytes. The last byte asks for three bytes of 3, but the third from the end is 2.
    QTest::newRow("3 after bytes 3 and 2") << rawFile(QByteArray(13, 'x') + "\x02\x03\x03") << pad;
    // The last byte claims a whole block of 16s, but that block begins with 15, so every padding
    // byte must be checked, not only the nearest ones.
    QTest::newRow("16 with one byte short")
        << rawFile(QByteArray(16, 'x') + '\x0f' + QByteArray(15, '\x10')) << pad;
    // Character 30 belongs to bytes 22 and 23, inside the second block. The text stays valid
    // Base64, and since counter mode spreads no damage, only padding bytes decipher wrongly.
    QTest::newRow("damaged last block")
        << rawFile(QByteArray(16, 'x') + QByteArray(16, '\x10')).replace(30, 1, "A") << pad;
}

void TestCrypto::badFilesFail() {
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    // The three readers must report the same message, so that callers can change between them.
    QCOMPARE(errorOf([&] { _decryptJsonBytes(text); }), error);
    QCOMPARE(errorOf([&] { _decryptJson(QString::fromLatin1(text)); }), error);
    QCOMPARE(errorOf([&] { _decryptJsonLarge(text); }), error);
    // The same file read from disk (mapped; an empty one, which cannot be mapped, read) fails alike.
    QTemporaryDir dir;
    const QString path = dir.filePath("data.json");
    QVERIFY(testcipher::writeFile(path, text));
    QCOMPARE(errorOf([&] { readLargeDataFile(path); }), error);
}

void TestCrypto::badSettingsFailWithoutShowingThem_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("iv");
    QTest::addColumn<QString>("named");
    // The third column is the word the message must contain to show which setting is wrong.
    QTest::newRow("key of 31 bytes") << QString::fromLatin1(QByteArray(31, 'k').toBase64()) << testIv
                                     << "key";
    // Keeps the full 44 characters, so the length is right and only the last character is at
    // fault.
    QTest::newRow("key not Base64") << testKey.left(43) + "!" << testIv << "key";
    QTest::newRow("key unpadded") << testKey.left(43) << testIv << "key";
    QTest::newRow("empty key") << QString() << testIv << "key";
    QTest::newRow("IV of 15 bytes") << testKey << QString::fromLatin1(QByteArray(15, 'v').toBase64()) << "IV";
    // 16 bytes take 22 characters and "=="; without the padding the length is no multiple of 4.
    QTest::newRow("IV unpadded") << testKey << testIv.left(22) << "IV";
}

void TestCrypto::badSettingsFailWithoutShowingThem() {
    QFETCH(QString, key);
    QFETCH(QString, iv);
    QFETCH(QString, named);
    // The file itself is sound, so an error can only come from the settings.
    const QString message = errorOf([&] { decryptDataFile(encipher("{}"), key, iv); });
    // The blanks on both sides make the name count only as a whole word.
    QVERIFY2(message.contains(" " + named + " "), qPrintable(message));
    // An empty key needs the exception: every message contains the empty string, so the second
    // half could never hold.
    QVERIFY(key.isEmpty() || !message.contains(key.left(8)));
    QVERIFY(!message.contains(iv.left(8)));
}

void TestCrypto::keystreamRestartsForEveryFile() {
    QByteArray a, b;
    QString error;
    // Decoding only the Base64 gives the enciphered bytes themselves, which are what is compared
    // below.
    QVERIFY(base64::decode(encipher("[{\"Trade_Name\":\"A\"}]"), a, error));
    QVERIFY(base64::decode(encipher("[{\"Trade_Name\":\"B\"},{}]"), b, error));
    // Both texts share the 16 characters up to and including the quote before the name. Equal
    // bytes here mean that each file starts again from the same counter.
    QCOMPARE(a.left(16), b.left(16));
    // Offset 16 is the first byte of the second block, where the texts hold "A" and "B".
    QVERIFY(a.mid(16, 1) != b.mid(16, 1));
}

// A file large enough to be worked on by several threads: every count gives the plain text, and a
// fault anywhere gives the message of one reading from the start (the first fault's).
void TestCrypto::largeFilesReadAlikeOnAnyNumberOfThreads_data() {
    // -1 means no fault. -2 and -3 are marks for places known only once the file exists: a
    // character near its end, and one added after it.
    QTest::addColumn<qsizetype>("at");
    QTest::addColumn<QByteArray>("put");
    QTest::addColumn<qsizetype>("alsoAt"); // a second fault
    QTest::addColumn<QString>("error");
    const QString alphabet =
        QStringLiteral("Invalid Base64: the character at offset %1 is not in the Base64 alphabet");
    const QString padding =
        QStringLiteral("Invalid Base64: \"=\" may only be the last one or two characters");
    QTest::newRow("sound") << qsizetype(-1) << QByteArray() << qsizetype(-1) << QString();
    QTest::newRow("first character") << qsizetype(0) << QByteArray("!") << qsizetype(-1) << alphabet.arg(0);
    QTest::newRow("in a later stretch")
        << qsizetype(1500001) << QByteArray("*") << qsizetype(-1) << alphabet.arg(1500001);
    // With several threads the later fault may be found first; the answer must still be the
    // earlier one.
    QTest::newRow("two faults: the first one counts")
        << qsizetype(700003) << QByteArray("!") << qsizetype(1900000) << alphabet.arg(700003);
    // One thread decodes and deciphers 128 KiB of text at a time.
    QTest::newRow("first character of a later 128 KiB")
        << qsizetype(3 << 17) << QByteArray("*") << qsizetype(-1) << alphabet.arg(3 << 17);
    // 5 << 17 is 655360, so the faults lie at 655359 and 655362, on either side of a border
    // between two stretches. The one before the border must win.
    QTest::newRow("last character before a later 128 KiB")
        << qsizetype((5 << 17) - 1) << QByteArray("-") << qsizetype((5 << 17) + 2)
        << alphabet.arg((5 << 17) - 1);
    QTest::newRow("padding inside") << qsizetype(1048578) << QByteArray("=") << qsizetype(-1) << padding;
    // The error stays empty here because its offset depends on the file size; the test fills it
    // in.
    QTest::newRow("last quantum") << qsizetype(-2) << QByteArray("!") << qsizetype(-1) << QString();
    QTest::newRow("one character more") << qsizetype(-3) << QByteArray("A") << qsizetype(-1)
                                        << QStringLiteral("Invalid Base64: length is not a multiple of 4");
}

void TestCrypto::largeFilesReadAlikeOnAnyNumberOfThreads() {
    QFETCH(qsizetype, at);
    QFETCH(QByteArray, put);
    QFETCH(qsizetype, alsoAt);
    QFETCH(QString, error);
    QByteArray plain(1536 * 1024 + 7, Qt::Uninitialized);
    // The fixed seed gives the same text on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char& c : plain)
        c = char('a' + random.bounded(26));
    QByteArray file = encipher(plain);
    // 1572871 bytes are padded to 1572880, which make 2097176 characters of Base64, just above 2
    // MiB (2097152).
    QVERIFY(file.size() > 2 << 20);
    if (at >= 0)
        file[at] = put[0];
    if (alsoAt >= 0)
        file[alsoAt] = '!';
    if (at == -2) {
        // The file ends in "==", so the third character from the end is the last one that carries
        // data.
        file[file.size() - 3] = put[0];
        error = QStringLiteral("Invalid Base64: the character at offset %1 is not in the Base64 alphabet")
                    .arg(file.size() - 3);
    }
    if (at == -3)
        file += put;
    // The text as read into a large buffer, deciphered in its own memory where one thread reads it.
    const auto largeCopy = [&file] {
        // Every call gets a fresh copy, because deciphering in place overwrites the text it reads.
        // The buffer has room for one byte more than the text, and `setSize` then gives the true
        // length.
        LargeBuffer copy(size_t(file.size()) + 1);
        std::memcpy(copy.data(), file.constData(), size_t(file.size()));
        copy.setSize(size_t(file.size()));
        return copy;
    };
    // 2097176 characters do not divide evenly by 3 or 7, so these counts also try shares of
    // unequal length.
    for (const unsigned threads : {1u, 2u, 3u, 7u}) {
        if (error.isEmpty()) {
            LargeBuffer read, readInPlace;
            // The result is assigned inside the lambda, so an unexpected error shows up as its
            // message instead of ending the test with an exception.
            QCOMPARE(errorOf([&] { read = decryptLargeDataFile(file, testKey, testIv, threads); }),
                     QStringLiteral("<no error>"));
            QCOMPARE(
                errorOf([&] { readInPlace = decryptLargeDataFile(largeCopy(), testKey, testIv, threads); }),
                QStringLiteral("<no error>"));
            QVERIFY2(read.bytes() == plain, qPrintable(QString::number(threads)));
            QVERIFY2(readInPlace.bytes() == plain, qPrintable(QString::number(threads)));
        } else {
            QCOMPARE(errorOf([&] { decryptLargeDataFile(file, testKey, testIv, threads); }), error);
            // Damage must be reported with the same offset when the text is overwritten while it
            // is read.
            QCOMPARE(errorOf([&] { decryptLargeDataFile(largeCopy(), testKey, testIv, threads); }), error);
        }
    }
}

void TestCrypto::encipherRoundTripsThroughTheReader() {
    // Every padding length, including a whole block of padding after a full last block.
    const QByteArray ascii = "[{\"name\":\"Paracetamol\",\"dose\":\"500 mg\"}]";
    // The sample has 40 characters, so each step is a true prefix. Most prefixes are no valid
    // JSON, which does not matter: these readers decipher and do not parse.
    for (qsizetype n = 0; n <= 33; ++n) {
        const QByteArray plain = ascii.left(n);
        const QByteArray file = encipher(plain);
        QCOMPARE(file.size() % 4, 0);
        // Blocks including the padding, then Base64 in groups of three bytes. For n = 16 that is 2
        // * 16 = 32 bytes, (32 + 2) / 3 = 11 groups, 44 characters.
        QCOMPARE(file.size(), ((n / 16 + 1) * 16 + 2) / 3 * 4);
        QCOMPARE(_decryptJsonBytes(file), plain);
        QVERIFY(_decryptJsonLarge(file).bytes() == plain);
    }
    // A file read from disk gives what its bytes give; a missing one says so.
    QTemporaryDir dir;
    const QString path = dir.filePath("data.json");
    QVERIFY(testcipher::writeFile(path, encipher(ascii)));
    QVERIFY(readLargeDataFile(path).bytes() == ascii);
    QVERIFY(errorOf([&] { readLargeDataFile(dir.filePath("missing.json")); }).startsWith("Cannot read "));
    // Large enough for memory of its own, with a malformed sequence past the first huge page.
    QByteArray large(3 << 20, 'a');
    // Five bytes past 2 MiB, in a text of 3 MiB.
    large[(2 << 20) + 5] = '\xff';
    QByteArray repaired = large;
    // One bad byte becomes the three bytes of U+FFFD, so the text grows by two and all that
    // follows has to move without loss.
    repaired.replace((2 << 20) + 5, 1, "\xEF\xBF\xBD");
    QVERIFY(_decryptJsonLarge(encipher(large)).bytes() == _decryptJsonBytes(encipher(large)));
    QVERIFY(_decryptJsonLarge(encipher(large)).bytes() == repaired);
    // The same size with no fault: here nothing is repaired and the length must stay as it was.
    large[(2 << 20) + 5] = 'b';
    QVERIFY(_decryptJsonLarge(encipher(large)).bytes() == large);
    // Letters of two bytes each check that the QString version decodes the plain text as UTF-8.
    const QByteArray text = QStringLiteral(u"[{\"name\":\"\u0628\u0627\u0631\u0627\"}]").toUtf8();
    QCOMPARE(_decryptJson(QString::fromLatin1(encipher(text))), QString::fromUtf8(text));
    // A wrong key of the right length is found out at the padding, never returned as text.
    const QString otherKey = QString::fromLatin1(QByteArray(32, 'z').toBase64());
    // Key, IV and text are all fixed, so the outcome is the same on every run.
    QCOMPARE(errorOf([&] { decryptDataFile(encipher(text), otherKey, testIv); }),
             QStringLiteral("Invalid or corrupted pad block"));
}

void TestCrypto::encryptAssetTool() {
    QTemporaryDir dir;
    const QString in = dir.filePath("in.json"), bad = dir.filePath("bad.json");
    // The folders "deep/er" do not exist yet; the tool has to create them.
    const QString out = dir.filePath("deep/er/out.json"), badOut = dir.filePath("bad-out.json");
    // Keys out of alphabetical order, a two-byte letter and a final line break: the tool must
    // encipher the bytes as they stand, as parsing and writing the JSON again could change any of
    // these.
    const QByteArray json = "{\"b\":1,\"a\":[\"\xc3\xa9\"]}\n";
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(json) == json.size());
    // Closing writes the buffered bytes out before the tool, a separate process, reads the file.
    f.close();
    QFile g(bad);
    // Five bytes of an object that breaks off after its colon.
    QVERIFY(g.open(QIODevice::WriteOnly) && g.write("{\"a\":") == 5);
    g.close();

    // Gives the exit code, or -1 after a crash, so that a crash is never taken for the orderly
    // refusal with code 1. Each run replaces the previous error text.
    auto run = [&](const QStringList& args, QByteArray* err) {
        QProcess p;
        p.start(TOLVANEX_ENCRYPT_ASSET, args);
        p.waitForFinished(30000);
        *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QByteArray err;
    QCOMPARE(run({"--key-base64", testKey, "--iv-base64", testIv, in, out}, &err), 0);
    QCOMPARE(_decryptJsonBytes(readFile(out)), json);

    QCOMPARE(run({"--key-base64", testKey, "--iv-base64", testIv, bad, badOut}, &err), 1);
    QVERIFY2(err.contains("not valid JSON"), err.constData());
    // A refused input must leave no output behind that a later step could pick up.
    QVERIFY(!QFile::exists(badOut));

    QCOMPARE(run({"--key-base64", testKey.left(43), "--iv-base64", testIv, in, badOut}, &err), 1);
    // The message may name the setting but must not print the key.
    QVERIFY(!err.contains(testKey.left(20).toLatin1()));
    QVERIFY(!QFile::exists(badOut));
    // Without key and IV the tool refuses to work rather than fall back on some default.
    QCOMPARE(run({in, out}, &err), 1);
}

void TestCrypto::buildEnciphersWithItsOwnKey() {
    // The settings in force are the test ones for this whole class, so the build's own have to be
    // asked for explicitly.
    const AppConfig build = AppConfig::fromBuild();
    QCOMPARE(decryptDataFile(readFile(TOLVANEX_ENCIPHERED_DIR "/sample.json"), build.dataKey, build.dataIv),
             fixture("sample.json"));

    // The sample repository: set.json, info.json and the browser's start page (index.html with its icon)
    // stay readable, everything else is enciphered. The
    // readable sources are in the fixture folder, or drawn by the build (the mind-map package).
    const QString built = QStringLiteral(TOLVANEX_SAMPLE_REPO_DIR);
    const QString source = QStringLiteral(TOLVANEX_SOURCE_DIR "/tests/fixtures/repo/");
    const QString generated = QStringLiteral(TOLVANEX_BINARY_DIR "/tests/fixtures/repo/generated/");
    QStringList seen;
    for (QDirIterator it(built, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        // The path below the repository root is what pairs a built file with its source.
        const QString rel = QDir(built).relativeFilePath(it.next());
        const QByteArray content = readFile(it.filePath());
        if (rel.startsWith(QLatin1String("leaf/")) || rel.startsWith(QLatin1String("leaf2/"))) {
            // Leaflets are PDF documents locked with the leaflet password, not data files.
            QVERIFY2(content.startsWith("%PDF-"), qPrintable(rel));
            // Leaflets have no readable source to compare with, so they also stay out of `seen`.
            continue;
        }
        // The fixture folder comes first; the generated folder is asked only for what is not
        // there.
        const QByteArray original =
            QFile::exists(source + rel) ? readFile(source + rel) : readFile(generated + rel);
        // Empty means that neither folder holds a source, so a file with no known origin fails
        // here.
        QVERIFY2(!original.isEmpty(), qPrintable(rel));
        // Compared with the whole relative path: a file of the same name in a subfolder would have
        // to be enciphered.
        static const QStringList readable = {"set.json", "info.json", "index.html", "favicon.png"};
        if (readable.contains(rel))
            QCOMPARE(content, original);
        else
            QCOMPARE(decryptDataFile(content, build.dataKey, build.dataIv), original);
        seen << rel;
    }
    // An empty or missing repository would let the loop pass without checking anything; this makes
    // sure that it saw files.
    QVERIFY(seen.contains("set.json"));
}

QTEST_GUILESS_MAIN(TestCrypto)
#include "tst_crypto.moc"
