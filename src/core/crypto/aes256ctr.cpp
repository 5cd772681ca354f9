#include "core/crypto/aes256ctr.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>

namespace tolvanex::crypto {

KeystreamResult applyAes256Ctr(QByteArray& data, QByteArrayView key32, QByteArrayView iv16) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free);
    const auto* k = reinterpret_cast<const unsigned char*>(key32.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv16.data());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr, k, v) != 1)
        return KeystreamResult::InitFailed;

    // EVP takes int lengths; CTR keeps its counter across calls, so large inputs go in slices.
    constexpr qsizetype slice = qsizetype(1) << 30;
    auto* p = reinterpret_cast<unsigned char*>(data.data());
    for (qsizetype done = 0; done < data.size();) {
        const int n = static_cast<int>(std::min(slice, data.size() - done));
        int written = 0;
        if (EVP_EncryptUpdate(ctx.get(), p + done, &written, p + done, n) != 1 || written != n)
            return KeystreamResult::CipherFailed;
        done += n;
    }
    return KeystreamResult::Ok;
}

} // namespace tolvanex::crypto
