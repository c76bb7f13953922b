#include "weibo/TlsCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace guideserver {

namespace {

// Ten 365-day years in seconds, added to now for notAfter.
constexpr long kTenYears = 10L * 365 * 24 * 3600;

// Owned pairs a pointer with its OpenSSL free function as deleter, through a stateless lambda
// type.
template <typename T, void (*Free)(T *)>
using Owned = std::unique_ptr<T, decltype([](T *value) { Free(value); })>;

void require(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("TLS certificate: ") + what);
}

void addExtension(X509 *certificate, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject in the context, as it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    require(extension && X509_add_ext(certificate, extension.get(), -1), "extension");
}

Owned<X509, X509_free> selfSigned(EVP_PKEY *key)
{
    Owned<X509, X509_free> certificate(X509_new());
    require(certificate != nullptr, "new certificate");
    // Version value 2 means X.509 v3, which the extensions below need.
    X509_set_version(certificate.get(), 2);
    Owned<BIGNUM, BN_free> serial(BN_new());
    // Sixty-four random bits become the serial number.
    require(serial && BN_rand(serial.get(), 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY)
                && BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate.get())),
            "serial");
    // notBefore is set an hour back, so a client whose clock runs a little behind still accepts
    // the certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kTenYears);
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("guide-server Weibo stand-in"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    require(X509_set_pubkey(certificate.get(), key), "public key");
    // CA:TRUE with keyCertSign lets a client that trusts this file use it as its own root.
    // serverAuth and the IP and DNS names let it serve TLS on the loopback addresses.
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    addExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // Signed last, after every field and extension is set, since any later change would void the
    // signature.
    require(X509_sign(certificate.get(), key, EVP_sha256()) > 0, "signing");
    return certificate;
}

// On the disk before it is renamed into place, so a power cut leaves no empty file.
bool closedSynced(FILE *file)
{
    // Flush and fsync are tried first, and fclose runs whatever they answered so the FILE is
    // always released.
    const bool synced = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    return std::fclose(file) == 0 && synced;
}

// The key file is made with mode 0600 before a byte of the key is in it.
void writeKey(const std::filesystem::path &path, EVP_PKEY *key)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    require(descriptor >= 0, "key file");
    ::fchmod(descriptor, 0600);
    FILE *file = ::fdopen(descriptor, "w");
    if (!file)
        ::close(descriptor);
    require(file != nullptr, "key file");
    // With no cipher given, the key is written unencrypted in PEM.
    const bool written = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    require(closedSynced(file) && written, "writing the key");
}

void writeCertificate(const std::filesystem::path &path, X509 *certificate)
{
    FILE *file = std::fopen(path.c_str(), "w");
    require(file != nullptr, "certificate file");
    const bool written = PEM_write_X509(file, certificate);
    require(closedSynced(file) && written, "writing the certificate");
}

std::filesystem::path partOf(const std::filesystem::path &path)
{
    return path.string() + ".part";
}

} // namespace

TlsCertificate TlsCertificate::ensure(const std::filesystem::path &folder)
{
    std::filesystem::create_directories(folder);
    const TlsCertificate files{folder / "weibo-cert.pem", folder / "weibo-key.pem"};
    // Both files must exist. If only one is present, both are made anew.
    if (std::filesystem::exists(files.certificate) && std::filesystem::exists(files.privateKey))
        return files;
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    require(key != nullptr, "key generation");
    const Owned<X509, X509_free> certificate = selfSigned(key.get());
    // Each file is written beside its name and moved into place whole: a run
    // cut short leaves no cut file that later starts would take as made.
    writeKey(partOf(files.privateKey), key.get());
    // The key is renamed before the certificate is written, so a run cut between the two steps
    // leaves a key without a certificate, and the next start makes both again.
    std::filesystem::rename(partOf(files.privateKey), files.privateKey);
    writeCertificate(partOf(files.certificate), certificate.get());
    std::filesystem::rename(partOf(files.certificate), files.certificate);
    return files;
}

} // namespace guideserver
