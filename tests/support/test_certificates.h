#pragma once

#include <QByteArray>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace plenora::test {

// A certificate with its private key, made at run time; no key is ever written to disk.
struct TestCertificate {
    std::shared_ptr<X509> certificate;
    std::shared_ptr<EVP_PKEY> key;
    QByteArray pem;  // the certificate alone
};

// Throw-away certificates for TLS tests, made once per test program:
// - a test CA, which clients trust through HttpClient::addTrustedCaCertificates(caPem());
// - a server certificate from that CA for 127.0.0.1 and localhost;
// - a certificate from that CA for another name only (wrong host);
// - a self-signed certificate for 127.0.0.1 and localhost that no CA vouches for.
class TestCertificates {
public:
    static const TestCertificates& instance();

    const QByteArray& caPem() const { return ca_.pem; }
    const TestCertificate& ca() const { return ca_; }
    const TestCertificate& server() const { return server_; }
    const TestCertificate& wrongHost() const { return wrongHost_; }
    const TestCertificate& untrusted() const { return untrusted_; }

private:
    TestCertificates();

    TestCertificate ca_;
    TestCertificate server_;
    TestCertificate wrongHost_;
    TestCertificate untrusted_;
};

}  // namespace plenora::test
