/*
 * Applies the keystream through Aes256CtrStream, whose OpenSSL context holds the key and the
 * running counter. The one-shot functions funnel into applyAes256CtrFrom, which moves the IV
 * forward and runs a temporary stream. A set-up failure is kept in the stream's state, and callers
 * learn of it from apply.
 */
#include "core/crypto/aes256ctr.h"

#include "core/base/workerpool.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <openssl/evp.h>

namespace tolvanex::crypto {

KeystreamResult applyAes256Ctr(QByteArray& data, QByteArrayView key32, QByteArrayView iv16) {
    return applyAes256Ctr(data.data(), size_t(data.size()), key32, iv16);
}

KeystreamResult applyAes256Ctr(char* data, size_t size, QByteArrayView key32, QByteArrayView iv16) {
    return applyAes256CtrFrom(data, size, key32, iv16, 0);
}

KeystreamResult applyAes256CtrFrom(char* data, size_t size, QByteArrayView key32, QByteArrayView iv16,
                                   uint64_t firstBlock) {
    // The counter block of block `firstBlock`: the IV read as one 128-bit big-endian number, plus it.
    unsigned char counter[16];
    std::memcpy(counter, iv16.data(), sizeof counter);
    uint64_t carry = firstBlock;
    // Adds from the last byte up: an IV ending 00 FF with firstBlock 1 stores 00, carries 1 and
    // ends 01 00. A carry out of byte 0 is dropped, so the counter wraps at 2^128.
    for (int i = 15; i >= 0 && carry; --i) {
        const uint64_t sum = uint64_t(counter[i]) + (carry & 0xFF);
        counter[i] = static_cast<unsigned char>(sum);
        carry = (carry >> 8) + (sum >> 8);
    }
    Aes256CtrStream stream(key32, QByteArrayView(reinterpret_cast<const char*>(counter), sizeof counter));
    return stream.apply(data, size);
}

Aes256CtrStream::Aes256CtrStream(QByteArrayView key32, QByteArrayView iv16)
    : _ctx(EVP_CIPHER_CTX_new()) {
    // A null context ends the test early and never reaches OpenSSL.
    if (!_ctx || EVP_EncryptInit_ex(_ctx, EVP_aes_256_ctr(), nullptr,
                                    reinterpret_cast<const unsigned char*>(key32.data()),
                                    reinterpret_cast<const unsigned char*>(iv16.data())) != 1)
        _state = KeystreamResult::InitFailed;
}

Aes256CtrStream::~Aes256CtrStream() {
    EVP_CIPHER_CTX_free(_ctx);
}

KeystreamResult Aes256CtrStream::apply(char* data, size_t size) {
    constexpr size_t slice = size_t(1) << 30; // EVP takes int lengths
    auto* p = reinterpret_cast<unsigned char*>(data);
    // After an earlier failure the loop is skipped and data stays untouched; a failure midway
    // leaves the slices before it already changed.
    for (size_t done = 0; _state == KeystreamResult::Ok && done < size;) {
        const int n = static_cast<int>(std::min(slice, size - done));
        int written = 0;
        if (EVP_EncryptUpdate(_ctx, p + done, &written, p + done, n) != 1 || written != n)
            _state = KeystreamResult::CipherFailed;
        done += size_t(n);
    }
    return _state;
}

void startCipherSetUp() {
    static std::once_flag started;
    std::call_once(started, [] {
        startOnWorkers([] {
            // One throwaway block goes through the same init and update calls as a real file; its
            // result is dropped, since later calls report their own failures.
            char block[16] = {};
            const char key[32] = {};
            const char iv[16] = {};
            (void)applyAes256Ctr(block, sizeof block, QByteArrayView(key, sizeof key),
                                 QByteArrayView(iv, sizeof iv));
        });
    });
}

} // namespace tolvanex::crypto
