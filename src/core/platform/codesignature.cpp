/*
 * Decides whether a file is signed by the expected publisher, in two steps that must both pass.
 * verify() first has Windows judge the embedded signature and its chain, and only then reads the
 * signer's name and compares it, since a name taken from an untrusted signature proves nothing.
 * Each step opens the file by its path, and the first failure leaves its reason in the result with
 * verified still false.
 */
#include "core/platform/codesignature.h"

#ifdef Q_OS_WIN
#include <windows.h>
// wintrust.h needs windows.h first.
#include <QDir>
#include <softpub.h>
#include <vector>
#include <wincrypt.h>
#include <wintrust.h>
#endif

namespace tolvanex {

#ifdef Q_OS_WIN
namespace {

// Whether the file's embedded signature chains to a trusted root and has not been revoked.
bool isTrusted(const std::wstring& path, QString* reason) {
    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();

    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    // Revocation is checked for the whole chain, so a revoked intermediate certificate fails the
    // file as well as a revoked signer.
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The verify call leaves state allocated in data, which this second call releases. It must run
    // whatever the outcome, hence before status is looked at; its own return value is ignored.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The cast to unsigned keeps a negative status at eight hex digits: an unsigned file gives
    // 0x800b0100.
    if (status != ERROR_SUCCESS) {
        *reason = QStringLiteral("signature not trusted (0x%1)")
                      .arg(static_cast<quint32>(status), 8, 16, QLatin1Char('0'));
        return false;
    }
    return true;
}

// The simple display name of the certificate that signed the file, or empty.
QString signerName(const std::wstring& path) {
    HCERTSTORE store = nullptr;
    HCRYPTMSG message = nullptr;
    if (!CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                          CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, &store, &message,
                          nullptr))
        return {};
    QString name;
    DWORD size = 0;
    // The first call only asks for the size, the second fills the buffer. The signer's fields
    // point into that buffer, so it has to outlive the certificate lookup.
    if (CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size) && size > 0) {
        std::vector<BYTE> buffer(size);
        if (CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size)) {
            const auto* signer = reinterpret_cast<const CMSG_SIGNER_INFO*>(buffer.data());
            CERT_INFO info = {};
            // Issuer and serial number together identify one certificate; the lookup needs nothing
            // else from the signer.
            info.Issuer = signer->Issuer;
            info.SerialNumber = signer->SerialNumber;
            PCCERT_CONTEXT cert = CertFindCertificateInStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING,
                                                             0, CERT_FIND_SUBJECT_CERT, &info, nullptr);
            if (cert) {
                wchar_t text[512] = {};
                // The returned length counts the terminating null, so 1 means an empty name.
                if (CertGetNameStringW(cert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, text, 512) > 1)
                    name = QString::fromWCharArray(text);
                CertFreeCertificateContext(cert);
            }
        }
    }
    CryptMsgClose(message);
    CertCloseStore(store, 0);
    return name;
}

} // namespace
#endif

SignatureCheck SystemCodeSignature::verify(const QString& path, const QString& expectedPublisher) {
    SignatureCheck check;
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    if (!isTrusted(native, &check.reason))
        return check;
    const QString signer = signerName(native);
    // An empty expected publisher is refused outright; otherwise a file whose signer name could
    // not be read, also empty, would match it. The comparison is exact, including case.
    if (expectedPublisher.isEmpty() || signer != expectedPublisher) {
        check.reason = QStringLiteral("signed by \"%1\", expected \"%2\"").arg(signer, expectedPublisher);
        return check;
    }
    check.verified = true;
#else
    Q_UNUSED(path);
    Q_UNUSED(expectedPublisher);
    check.reason = QStringLiteral("not verified: no code-signature check on this platform");
#endif
    return check;
}

} // namespace tolvanex
