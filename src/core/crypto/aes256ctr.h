#pragma once

// AES-256-CTR keystream of our encrypted data files, shared by the reader and the build tool that writes
// them, so that both use the one cipher set-up.

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

struct evp_cipher_ctx_st; // OpenSSL's EVP_CIPHER_CTX

namespace tolvanex::crypto {

// Which OpenSSL step failed; each caller reports it in its own words.
enum class KeystreamResult { Ok, InitFailed, CipherFailed };

// XORs `data` in place with the keystream that starts at counter block `iv16` (OpenSSL's CTR mode counts
// the whole 128-bit block up big-endian). The caller has checked that key32 is 32 bytes and iv16 16.
[[nodiscard]] KeystreamResult applyAes256Ctr(QByteArray& data, QByteArrayView key32, QByteArrayView iv16);
[[nodiscard]] KeystreamResult applyAes256Ctr(char* data, size_t size, QByteArrayView key32,
                                             QByteArrayView iv16);
// The same for the stretch of a message that starts at its block `firstBlock` (several threads can each
// take a stretch): the counter starts at iv16 + firstBlock.
[[nodiscard]] KeystreamResult applyAes256CtrFrom(char* data, size_t size, QByteArrayView key32,
                                                 QByteArrayView iv16, uint64_t firstBlock);

// The keystream applied to a message piece after piece, in order: the bytes one applyAes256Ctr over the
// pieces put together gives (the counter goes on across pieces of any length), with one cipher set-up.
class Aes256CtrStream {
public:
    Aes256CtrStream(QByteArrayView key32, QByteArrayView iv16);
    ~Aes256CtrStream();
    Aes256CtrStream(const Aes256CtrStream&) = delete;
    Aes256CtrStream& operator=(const Aes256CtrStream&) = delete;

    // The next piece; after a failure every later piece fails the same way.
    [[nodiscard]] KeystreamResult apply(char* data, size_t size);

private:
    ::evp_cipher_ctx_st* _ctx = nullptr;
    KeystreamResult _state = KeystreamResult::Ok;
};

// The cipher library's set-up of a process (its configuration and providers, 3 to 7 ms on the first
// keystream of a run), begun on the worker pool so that the first data file a page loads does not pay
// it. Returns at once; safe to call more than once.
void startCipherSetUp();

} // namespace tolvanex::crypto
