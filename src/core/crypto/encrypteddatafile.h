#pragma once

// Reader of our encrypted data files: the whole file is one padded Base64 text of AES-256-CTR ciphertext
// (the IV is the first counter block, the whole 128-bit block counts up big-endian) over PKCS #7 padded
// UTF-8 JSON. Every file uses the same data-file key and IV, held as Base64 in the build settings.

#include "core/base/largebuffer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <stdexcept>

namespace tolvanex {

// A file that is not one of our encrypted data files, or key settings that cannot open one.
class DecryptError : public std::runtime_error {
public:
    explicit DecryptError(const QString& message);
    QString message() const;
};

// The document's UTF-8 bytes, malformed sequences already replaced by U+FFFD (the result is valid UTF-8).
// Throws DecryptError; no partial result is ever returned.
QByteArray decryptDataFile(QByteArrayView fileText, const QString& keyBase64, const QString& ivBase64);

// The same reading for the large files, into memory of their own (LargeBuffer): the same verdicts and
// the same bytes. A large file is decoded and deciphered by several threads at once: as many as
// `threads`, or when 0 as many as its size and the processors this process may use make worth it.
LargeBuffer decryptLargeDataFile(QByteArrayView fileText, const QString& keyBase64, const QString& ivBase64,
                                 unsigned threads = 0);
// The same for a text read into a large buffer, which it takes: read by one thread, the plain text is
// written into the text's own memory (no second buffer to fault in).
LargeBuffer decryptLargeDataFile(LargeBuffer fileText, const QString& keyBase64, const QString& ivBase64,
                                 unsigned threads = 0);

// The reader the pages call: the whole file text exactly as read (no trimming) in, the JSON text out, with
// the key and IV of AppConfig::current(), decoded on every call. Keeps no state and touches no file, so it
// is safe on a worker thread. Throws DecryptError.
QString _decryptJson(const QString& fileText);

// The same, bytes in and UTF-8 bytes out: the large data sets skip the round trip through QString.
QByteArray _decryptJsonBytes(QByteArrayView fileText);
LargeBuffer _decryptJsonLarge(QByteArrayView fileText);
LargeBuffer _decryptJsonLarge(LargeBuffer fileText);

// A large data file on disk read and deciphered into memory of its own; its text lives only for the
// read. Throws DecryptError, also for a file that cannot be read ("Cannot read <path>: <reason>").
LargeBuffer readLargeDataFile(const QString& path);

} // namespace tolvanex
