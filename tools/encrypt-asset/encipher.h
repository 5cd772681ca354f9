#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tolvanex::tools {

// Enciphers `plain` into the text of an encrypted data file: PKCS #7 padding to whole 16-byte blocks,
// AES-256-CTR from `iv16` as the first counter block, then padded Base64 without line breaks.
// Throws std::invalid_argument when the key is not 32 bytes or the IV not 16.
QByteArray encipherToBase64(QByteArrayView plain, QByteArrayView key32, QByteArrayView iv16);

} // namespace tolvanex::tools
