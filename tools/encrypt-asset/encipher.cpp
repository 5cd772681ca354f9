#include "tools/encrypt-asset/encipher.h"

#include "core/crypto/aes256ctr.h"

#include <stdexcept>

namespace tolvanex::tools {

QByteArray encipherToBase64(QByteArrayView plain, QByteArrayView key32, QByteArrayView iv16) {
    if (key32.size() != 32 || iv16.size() != 16)
        throw std::invalid_argument("the key must be 32 bytes and the IV 16 bytes");

    // A whole block of padding when the text already fills its last block, so padding is always there.
    const int pad = 16 - static_cast<int>(plain.size() % 16);
    QByteArray data(plain.data(), plain.size());
    data.append(pad, static_cast<char>(pad));

    const crypto::KeystreamResult result = crypto::applyAes256Ctr(data, key32, iv16);
    if (result == crypto::KeystreamResult::InitFailed)
        throw std::runtime_error("the cipher could not be initialised");
    if (result == crypto::KeystreamResult::CipherFailed)
        throw std::runtime_error("the cipher failed");
    return data.toBase64();
}

} // namespace tolvanex::tools
