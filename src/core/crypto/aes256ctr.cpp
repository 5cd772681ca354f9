#include "core/crypto/aes256ctr.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>

namespace tolvanex::crypto {

KeystreamResult applyAes256Ctr(QByteArray& data, QByteArrayView key32, QByteArrayView iv16) {
    return applyAes256Ctr(data.data(), size_t(data.size()), key32, iv16);
}

KeystreamResult applyAes256Ctr(char* data, size_t size, QByteArrayView key32, QByteArrayView iv16) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free);
    const auto* k = reinterpret_cast<const unsigned char*>(key32.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv16.data());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr, k, v) != 1)
        return KeystreamResult::InitFailed;

    // EVP takes int lengths; CTR keeps its counter across calls, so large inputs go in slices.
    constexpr size_t slice = size_t(1) << 30;
    auto* p = reinterpret_cast<unsigned char*>(data);
    for (size_t done = 0; done < size;) {
        const int n = static_cast<int>(std::min(slice, size - done));
        int written = 0;
        if (EVP_EncryptUpdate(ctx.get(), p + done, &written, p + done, n) != 1 || written != n)
            return KeystreamResult::CipherFailed;
        done += n;
    }
    return KeystreamResult::Ok;
}

} // namespace tolvanex::crypto
