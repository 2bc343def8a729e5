/*
 * Builds the test certificates in memory with OpenSSL. Each one gets a fresh P-256 key, a random
 * 64-bit serial, a validity from an hour ago to a week ahead, and extensions that mark it either
 * as a CA or as a TLS server certificate. The CA is made first and signs itself; the server and
 * wrong-host certificates are signed with its key, and the untrusted one signs itself. A failed
 * checked step throws std::runtime_error with OpenSSL's error text. The whole set is built once,
 * on the first call to instance().
 */
#include "support/test_certificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <string>

namespace plenora::test {

namespace {

[[noreturn]] void fail(const char* what)
{
    char detail[256] = {};
    // Takes the earliest error OpenSSL queued on this thread and writes its text, cut to fit the
    // 256-byte buffer.
    ERR_error_string_n(ERR_get_error(), detail, sizeof detail);
    throw std::runtime_error(std::string("test certificate: ") + what + ": " + detail);
}

void check(int ok, const char* what)
{
    // OpenSSL reports success as 1 and failure as 0 or a negative value, so anything not positive
    // fails; callers holding a pointer pass a comparison, which gives 1 or 0.
    if (ok <= 0) {
        fail(what);
    }
}

std::shared_ptr<EVP_PKEY> newKey()
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!key) {
        fail("key");
    }
    return {key, EVP_PKEY_free};
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The issuer is given as well as the subject so that the authority key identifier can read the
    // issuer's own key identifier; for a self-signed certificate both are cert.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) {
        fail("extension");
    }
    check(X509_add_ext(cert, ext, -1), "add extension");
    X509_EXTENSION_free(ext);
}

QByteArray pemOf(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    check(PEM_write_bio_X509(bio, cert), "pem");
    char* data = nullptr;
    // data points into the BIO's own buffer, so the QByteArray copies it before the BIO is freed.
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, static_cast<qsizetype>(size));
    BIO_free(bio);
    return pem;
}

// A certificate for commonName, signed by issuer (self-signed when issuer is null).
TestCertificate makeCertificate(const char* commonName, const char* subjectAltName, bool isCa,
                                const TestCertificate* issuer)
{
    TestCertificate out;
    out.key = newKey();
    X509* cert = X509_new();
    if (!cert) {
        fail("certificate");
    }
    out.certificate = std::shared_ptr<X509>(cert, X509_free);

    // The value 2 means X.509 v3, the version that can carry extensions.
    check(X509_set_version(cert, 2), "version");
    BIGNUM* serial = BN_new();
    check(BN_rand(serial, 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY), "serial");
    check(BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert)) != nullptr, "serial");
    BN_free(serial);
    // Valid from an hour back, so a small clock difference does not make it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);

    X509_NAME* name = X509_get_subject_name(cert);
    check(X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>("Plenora tests"), -1, -1, 0),
          "name");
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0),
          "name");
    // The subject name is filled in above, before it is read here, so a self-signed certificate
    // names itself as issuer and signs with its own key.
    X509* issuerCert = issuer ? issuer->certificate.get() : cert;
    EVP_PKEY* signingKey = issuer ? issuer->key.get() : out.key.get();
    check(X509_set_issuer_name(cert, X509_get_subject_name(issuerCert)), "issuer");
    check(X509_set_pubkey(cert, out.key.get()), "public key");

    // Computed from the public key, so it must come after X509_set_pubkey; issued certificates
    // need it for their authority key identifier.
    addExtension(cert, issuerCert, NID_subject_key_identifier, "hash");
    if (isCa) {
        addExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, issuerCert, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert, issuerCert, NID_ext_key_usage, "serverAuth");
    }
    if (issuer) {
        // Copies the issuer's subject key identifier, which every certificate made here carries.
        addExtension(cert, issuerCert, NID_authority_key_identifier, "keyid:always");
    }
    if (subjectAltName) {
        addExtension(cert, issuerCert, NID_subject_alt_name, subjectAltName);
    }
    // Signing comes last: any change to the certificate after it would break the signature.
    check(X509_sign(cert, signingKey, EVP_sha256()) > 0, "sign");
    out.pem = pemOf(cert);
    return out;
}

}  // namespace

const TestCertificates& TestCertificates::instance()
{
    static const TestCertificates certificates;
    return certificates;
}

// ca_ is declared first, so it is built before the three initialisers that take &ca_.
TestCertificates::TestCertificates()
    : ca_(makeCertificate("Plenora Test CA", nullptr, true, nullptr)),
      server_(makeCertificate("127.0.0.1", "IP:127.0.0.1,DNS:localhost", false, &ca_)),
      wrongHost_(makeCertificate("wrong-host.invalid", "DNS:wrong-host.invalid", false, &ca_)),
      untrusted_(makeCertificate("127.0.0.1", "IP:127.0.0.1,DNS:localhost", false, nullptr))
{
}

}  // namespace plenora::test
