#include "tools/encrypt-asset/encipher.h"

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace tolvanex::tools {

QByteArray encipherToBase64(QByteArrayView plain, QByteArrayView key32, QByteArrayView iv16) {
    if (key32.size() != 32 || iv16.size() != 16)
        throw std::invalid_argument("the key must be 32 bytes and the IV 16 bytes");

    // A whole block of padding when the text already fills its last block, so padding is always there.
    const int pad = 16 - static_cast<int>(plain.size() % 16);
    QByteArray data(plain.data(), plain.size());
    data.append(pad, static_cast<char>(pad));

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free);
    const auto* k = reinterpret_cast<const unsigned char*>(key32.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv16.data());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr, k, v) != 1)
        throw std::runtime_error("the cipher could not be initialised");
    constexpr qsizetype slice = qsizetype(1) << 30;
    auto* p = reinterpret_cast<unsigned char*>(data.data());
    for (qsizetype done = 0; done < data.size();) {
        const int n = static_cast<int>(std::min(slice, data.size() - done));
        int written = 0;
        if (EVP_EncryptUpdate(ctx.get(), p + done, &written, p + done, n) != 1 || written != n)
            throw std::runtime_error("the cipher failed");
        done += n;
    }
    return data.toBase64();
}

} // namespace tolvanex::tools
