// encrypt-asset: enciphers a readable JSON file into an encrypted data file at build time.
// Usage: encrypt-asset --key-base64 K --iv-base64 I IN OUT
// Fails (exit status 1, no output written) when IN is not valid JSON, so a broken source breaks the build.

#include "core/crypto/base64.h"
#include "core/json/jsonutil.h"
#include "core/storage/statefile.h"
#include "tools/encrypt-asset/encipher.h"

#include <QFile>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "encrypt-asset: %s\n", message.c_str());
    return 1;
}

int usage() {
    return fail("usage: encrypt-asset --key-base64 K --iv-base64 I IN OUT");
}

// Never echoes the setting: it is a secret of the build. Decoded by the program's own reader, so a key
// the program would refuse is refused here already.
bool decodeSetting(const char* text, qsizetype size, QByteArray& out) {
    QString ignored;
    return tolvanex::base64::decode(QByteArrayView(text), out, ignored) && out.size() == size;
}

} // namespace

int main(int argc, char** argv) {
    const char* key = nullptr;
    const char* iv = nullptr;
    const char* paths[2] = {nullptr, nullptr};
    int pathCount = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--key-base64") == 0 && i + 1 < argc)
            key = argv[++i];
        else if (std::strcmp(argv[i], "--iv-base64") == 0 && i + 1 < argc)
            iv = argv[++i];
        else if (argv[i][0] != '-' && pathCount < 2)
            paths[pathCount++] = argv[i];
        else
            return usage();
    }
    if (!key || !iv || pathCount != 2)
        return usage();

    QByteArray keyBytes, ivBytes;
    if (!decodeSetting(key, 32, keyBytes))
        return fail("the key must be the Base64 text of 32 bytes");
    if (!decodeSetting(iv, 16, ivBytes))
        return fail("the IV must be the Base64 text of 16 bytes");

    const QString in = QString::fromLocal8Bit(paths[0]);
    const QString out = QString::fromLocal8Bit(paths[1]);
    QFile source(in);
    if (!source.open(QIODevice::ReadOnly))
        return fail(in.toStdString() + ": " + source.errorString().toStdString());
    const QByteArray plain = source.readAll();

    try {
        (void)tolvanex::json::parse(plain);
    } catch (const tolvanex::JsonError& e) {
        return fail(in.toStdString() + " is not valid JSON: " + e.what());
    }

    // The state-file writer catches a short write (disk full) that a plain QSaveFile would commit.
    QString error;
    if (!tolvanex::statefile::write(out, tolvanex::tools::encipherToBase64(plain, keyBytes, ivBytes), &error))
        return fail(out.toStdString() + ": " + error.toStdString());
    return 0;
}
