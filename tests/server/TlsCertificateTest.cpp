#include "weibo/TlsCertificate.h"

#include "support/FileSizeLimit.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// True when the file holds a whole PEM certificate.
bool readsAsCertificate(const std::filesystem::path &path)
{
    FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    X509 *certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    X509_free(certificate);
    return certificate != nullptr;
}

// A start cut short while the certificate was written (here: files cannot
// grow past the key's size) leaves nothing a later start takes as made.
TEST(TlsCertificate, AMakingCutShortIsMadeAgainWholeAtTheNextStart)
{
    QTemporaryDir content;
    const std::filesystem::path folder = content.filePath("tls").toStdString();
    EXPECT_EQ(testsupport::runUnderFileSizeLimit(400,
                                                 [&] {
                                                     try {
                                                         guideserver::TlsCertificate::ensure(folder);
                                                         return true;
                                                     } catch (const std::exception &) {
                                                         return false;
                                                     }
                                                 }),
              testsupport::kReportedFailure);

    const guideserver::TlsCertificate made = guideserver::TlsCertificate::ensure(folder);
    EXPECT_TRUE(readsAsCertificate(made.certificate));
}

} // namespace
