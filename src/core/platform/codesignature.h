#pragma once

#include <QString>

namespace tolvanex {

struct SignatureCheck {
    bool verified = false;
    QString reason; // why it is not verified
};

// Checks that an executable carries a valid code signature by the expected publisher.
class CodeSignature {
public:
    virtual ~CodeSignature() = default;
    virtual SignatureCheck verify(const QString& path, const QString& expectedPublisher) = 0;
};

// The real check: Authenticode on Windows (a trusted chain and the signer's name equal to the expected
// publisher). Elsewhere nothing can be checked, so nothing is verified and nothing downloaded runs.
class SystemCodeSignature : public CodeSignature {
public:
    SignatureCheck verify(const QString& path, const QString& expectedPublisher) override;
};

} // namespace tolvanex
