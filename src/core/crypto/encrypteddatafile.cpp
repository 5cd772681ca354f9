#include "core/crypto/encrypteddatafile.h"

#include "core/config/appconfig.h"
#include "core/crypto/aes256ctr.h"
#include "core/crypto/base64.h"
#include "core/crypto/utf8repair.h"

#include <openssl/crypto.h>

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

void applyKeystream(QByteArray& data, const QByteArray& key, const QByteArray& iv) {
    const crypto::KeystreamResult result = crypto::applyAes256Ctr(data, key, iv);
    if (result == crypto::KeystreamResult::InitFailed)
        throw DecryptError(QStringLiteral("The cipher could not be initialised"));
    if (result == crypto::KeystreamResult::CipherFailed)
        throw DecryptError(QStringLiteral("The cipher failed"));
}

// Strict PKCS #7: the last byte n is 1..16 and each of the last n bytes equals n.
void removePadding(QByteArray& data) {
    const auto* end = reinterpret_cast<const unsigned char*>(data.constData()) + data.size();
    const unsigned n = end[-1];
    bool valid = n >= 1 && n <= blockSize;
    for (unsigned i = 1; valid && i <= n; ++i)
        valid = end[-static_cast<int>(i)] == n;
    if (!valid)
        throw DecryptError(QStringLiteral("Invalid or corrupted pad block"));
    data.truncate(data.size() - n);
}

} // namespace

QByteArray decryptDataFile(QByteArrayView fileText, const QString& keyBase64, const QString& ivBase64) {
    SecretBytes key;
    SecretBytes iv;
    decodeSetting(keyBase64, keySize, "key", key.bytes);
    decodeSetting(ivBase64, blockSize, "IV", iv.bytes);

    QByteArray data;
    QString error;
    if (!base64::decode(fileText, data, error))
        throw DecryptError(error);
    if (data.size() % blockSize != 0)
        throw DecryptError(QStringLiteral("Input data length must be a multiple of cipher's block size"));
    if (data.isEmpty())
        throw DecryptError(QStringLiteral("Input data is empty: there is no block to unpad"));

    // Every block is deciphered before the padding is looked at.
    applyKeystream(data, key.bytes, iv.bytes);
    removePadding(data);
    return utf8::repaired(std::move(data));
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
