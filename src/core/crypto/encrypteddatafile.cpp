#include "core/crypto/encrypteddatafile.h"

#include "core/base/parallel.h"
#include "core/config/appconfig.h"
#include "core/crypto/aes256ctr.h"
#include "core/crypto/base64.h"
#include "core/crypto/utf8repair.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <new>
#include <openssl/crypto.h>
#include <vector>

namespace tolvanex {

DecryptError::DecryptError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

QString DecryptError::message() const {
    return QString::fromUtf8(what());
}

namespace {

constexpr qsizetype keySize = 32;
constexpr qsizetype blockSize = 16;

// Wipes a decoded key when it goes out of scope.
struct SecretBytes {
    QByteArray bytes;
    ~SecretBytes() {
        if (!bytes.isEmpty())
            OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    }
};

// The message names the setting, never its value.
void decodeSetting(const QString& base64Text, qsizetype size, const char* name, QByteArray& out) {
    QString ignored;
    if (!base64::decode(base64Text.toLatin1(), out, ignored) || out.size() != size)
        throw DecryptError(
            QStringLiteral("The data-file %1 setting is invalid: it must be the Base64 text of %2 bytes")
                .arg(QLatin1String(name))
                .arg(size));
}

void throwOnCipherFailure(crypto::KeystreamResult result) {
    if (result == crypto::KeystreamResult::InitFailed)
        throw DecryptError(QStringLiteral("The cipher could not be initialised"));
    if (result == crypto::KeystreamResult::CipherFailed)
        throw DecryptError(QStringLiteral("The cipher failed"));
}

void applyKeystream(char* data, size_t size, const QByteArray& key, const QByteArray& iv) {
    throwOnCipherFailure(crypto::applyAes256Ctr(data, size, key, iv));
}

// Strict PKCS #7: the last byte n is 1..16 and each of the last n bytes equals n. Returns the length
// without the padding.
size_t withoutPadding(const char* data, size_t size) {
    const auto* end = reinterpret_cast<const unsigned char*>(data) + size;
    const unsigned n = end[-1];
    bool valid = n >= 1 && n <= blockSize;
    for (unsigned i = 1; valid && i <= n; ++i)
        valid = end[-static_cast<int>(i)] == n;
    if (!valid)
        throw DecryptError(QStringLiteral("Invalid or corrupted pad block"));
    return size - n;
}

// A file this large is decoded and deciphered by several threads, each taking a stretch of whole
// 64-character pieces (48 bytes: three cipher blocks).
constexpr qsizetype kStretchFrom = qsizetype(1) << 20;
constexpr qsizetype kPieceChars = 64;
constexpr unsigned kMostStretches = 8;

// Decodes all but the last quantum of the text into data, in stretches on several threads; the first
// fault's message, as one decoding from the start gives it.
bool decodeStretches(QByteArrayView text, char* data, unsigned stretches, QString& error) {
    const qsizetype last = text.size() - 4;
    const qsizetype pieces = last / kPieceChars;
    std::vector<QString> errors(stretches);
    std::vector<char> ok(stretches, 1);
    runStretches(stretches, [&](size_t t) {
        const qsizetype begin = pieces * qsizetype(t) / qsizetype(stretches) * kPieceChars;
        const qsizetype end =
            t + 1 == stretches ? last : pieces * qsizetype(t + 1) / qsizetype(stretches) * kPieceChars;
        ok[t] = base64::decodeStretch(text, begin, end, data + begin / 4 * 3, errors[t]) ? 1 : 0;
    });
    for (unsigned t = 0; t < stretches; ++t) {
        if (!ok[t]) {
            error = errors[t];
            return false;
        }
    }
    return true;
}

// Deciphers data in stretches of whole blocks on several threads.
void decipherStretches(char* data, size_t size, const QByteArray& key, const QByteArray& iv,
                       unsigned stretches) {
    const size_t blocks = size / size_t(blockSize);
    std::vector<crypto::KeystreamResult> results(stretches, crypto::KeystreamResult::Ok);
    runStretches(stretches, [&](size_t t) {
        const size_t first = blocks * t / stretches;
        const size_t end = blocks * (t + 1) / stretches;
        results[t] = crypto::applyAes256CtrFrom(data + first * size_t(blockSize),
                                                (end - first) * size_t(blockSize), key, iv, first);
    });
    for (const crypto::KeystreamResult result : results)
        throwOnCipherFailure(result);
}

// A text read by one thread is decoded and deciphered this many characters at a time (a multiple of
// the decoder's blocks), each piece deciphered as soon as it is decoded, while its bytes are still in
// the cache, instead of a second pass over the whole text.
constexpr qsizetype kFusedPieceChars = 128 * 1024;

// Decodes the text (a multiple of four characters, at least one quantum) into data and deciphers its
// `size` bytes piece by piece: the bytes, and the first fault's message, of decoding the whole text and
// then deciphering it. A cipher failure is thrown only once the whole text has decoded, as there.
void decodeAndDecipher(QByteArrayView text, char* data, size_t size, const QByteArray& key,
                       const QByteArray& iv) {
    crypto::Aes256CtrStream keystream(key, iv);
    crypto::KeystreamResult result = crypto::KeystreamResult::Ok;
    QString error;
    const qsizetype last = text.size() - 4;
    size_t done = 0;
    for (qsizetype begin = 0; begin < last; begin += kFusedPieceChars) {
        const qsizetype end = std::min(last, begin + kFusedPieceChars);
        if (!base64::decodeStretch(text, begin, end, data + begin / 4 * 3, error))
            throw DecryptError(error);
        const auto decoded = size_t(end / 4 * 3);
        result = keystream.apply(data + done, decoded - done);
        done = decoded;
    }
    if (!base64::decodeLastQuantum(text, data + last / 4 * 3, error))
        throw DecryptError(error);
    result = keystream.apply(data + done, size - done);
    throwOnCipherFailure(result);
}

// Decodes and deciphers the file into the memory `room(size, stretches)` hands out, and gives the length
// of the plain text in it (padding dropped). Throws DecryptError. A large file is worked on by several
// threads at once, with the same bytes and the same messages. With one stretch the room may be the
// text's own memory: a quantum's bytes are written only after it is read, behind what is still to read.
// stretches: how many threads (0: as many as the size and the processors make worth it).
template <class Room>
size_t decipherInto(QByteArrayView fileText, const QString& keyBase64, const QString& ivBase64,
                    const Room& room, unsigned stretches = 0) {
    SecretBytes key;
    SecretBytes iv;
    decodeSetting(keyBase64, keySize, "key", key.bytes);
    decodeSetting(ivBase64, blockSize, "IV", iv.bytes);

    const qsizetype size = base64::decodedSize(fileText);
    if (stretches == 0)
        stretches = fileText.size() < kStretchFrom
                        ? 1u
                        : std::min({usableProcessors(), kMostStretches,
                                    unsigned(fileText.size() / (kStretchFrom / 2))});
    // A text of a wrong length, or too short for a stretch each, is decoded as one.
    if (size <= 0 || fileText.size() / kPieceChars < qsizetype(stretches))
        stretches = 1;
    char* data = size > 0 ? room(size_t(size), stretches) : nullptr;
    if (stretches <= 1 && size > 0 && size % blockSize == 0) {
        decodeAndDecipher(fileText, data, size_t(size), key.bytes, iv.bytes);
        return withoutPadding(data, size_t(size));
    }
    QString error;
    if (stretches <= 1) {
        if (!base64::decodeInto(fileText, data, error))
            throw DecryptError(error);
    } else if (!decodeStretches(fileText, data, stretches, error) ||
               !base64::decodeLastQuantum(fileText, data + (fileText.size() - 4) / 4 * 3, error)) {
        throw DecryptError(error);
    }
    if (size % blockSize != 0)
        throw DecryptError(QStringLiteral("Input data length must be a multiple of cipher's block size"));
    if (size == 0)
        throw DecryptError(QStringLiteral("Input data is empty: there is no block to unpad"));

    // Every block is deciphered before the padding is looked at.
    if (stretches <= 1)
        applyKeystream(data, size_t(size), key.bytes, iv.bytes);
    else
        decipherStretches(data, size_t(size), key.bytes, iv.bytes, stretches);
    return withoutPadding(data, size_t(size));
}

} // namespace

QByteArray decryptDataFile(QByteArrayView fileText, const QString& keyBase64, const QString& ivBase64) {
    QByteArray data;
    const size_t size = decipherInto(fileText, keyBase64, ivBase64, [&data](size_t n, unsigned) {
        data.resize(qsizetype(n));
        return data.data();
    });
    data.truncate(qsizetype(size));
    return utf8::repaired(std::move(data));
}

namespace {

// The deciphered text as the reader hands it on: valid UTF-8, a malformed file repaired as the other
// reader repairs it (rare).
LargeBuffer validPlainText(LargeBuffer data, size_t size) {
    data.setSize(size);
    if (utf8::isValid(data.data(), size))
        return data;
    const QByteArray fixed = utf8::repaired(QByteArray(data.data(), qsizetype(size)));
    LargeBuffer out(size_t(fixed.size()));
    if (out.capacity() < size_t(fixed.size()))
        throw std::bad_alloc();
    std::memcpy(out.data(), fixed.constData(), size_t(fixed.size()));
    out.setSize(size_t(fixed.size()));
    return out;
}

} // namespace

LargeBuffer decryptLargeDataFile(QByteArrayView fileText, const QString& keyBase64, const QString& ivBase64,
                                 unsigned threads) {
    LargeBuffer data;
    const size_t size = decipherInto(
        fileText, keyBase64, ivBase64,
        [&data](size_t n, unsigned) {
            data = LargeBuffer(n);
            if (data.capacity() < n)
                throw std::bad_alloc();
            return data.data();
        },
        threads);
    return validPlainText(std::move(data), size);
}

LargeBuffer decryptLargeDataFile(LargeBuffer fileText, const QString& keyBase64, const QString& ivBase64,
                                 unsigned threads) {
    LargeBuffer data;
    bool inPlace = false;
    const size_t size = decipherInto(
        fileText.bytes(), keyBase64, ivBase64,
        [&](size_t n, unsigned stretches) {
            if (stretches <= 1 && n <= fileText.capacity()) {
                inPlace = true;
                return fileText.data();
            }
            data = LargeBuffer(n);
            if (data.capacity() < n)
                throw std::bad_alloc();
            return data.data();
        },
        threads);
    if (inPlace)
        data = std::move(fileText);
    fileText = LargeBuffer(); // gone before the text is checked
    return validPlainText(std::move(data), size);
}

LargeBuffer _decryptJsonLarge(QByteArrayView fileText) {
    const AppConfig& config = AppConfig::current();
    return decryptLargeDataFile(fileText, config.dataKey, config.dataIv);
}

LargeBuffer _decryptJsonLarge(LargeBuffer fileText) {
    const AppConfig& config = AppConfig::current();
    return decryptLargeDataFile(std::move(fileText), config.dataKey, config.dataIv);
}

LargeBuffer readLargeDataFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw DecryptError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // Deciphered straight from the file's mapping: the file's bytes are not copied into memory of our
    // own first (that copy, and the fresh pages it is written into, cost more than the mapping). The
    // program's files are replaced whole, never rewritten in place, so what is mapped stays as it was.
    // A file that cannot be mapped (empty, a compressed resource) is read.
    if (const qint64 size = file.size(); size > 0) {
        if (const uchar* mapped = file.map(0, size))
            return _decryptJsonLarge(QByteArrayView(reinterpret_cast<const char*>(mapped), size));
    }
    LargeBuffer text;
    if (!readRestOfFile(file, text))
        throw DecryptError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return _decryptJsonLarge(std::move(text));
}

QByteArray _decryptJsonBytes(QByteArrayView fileText) {
    const AppConfig& config = AppConfig::current();
    return decryptDataFile(fileText, config.dataKey, config.dataIv);
}

QString _decryptJson(const QString& fileText) {
    // Base64 is ASCII: anything else becomes a byte outside the alphabet and is reported at its offset.
    return QString::fromUtf8(_decryptJsonBytes(fileText.toLatin1()));
}

} // namespace tolvanex
