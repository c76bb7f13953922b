#pragma once

#include <filesystem>

namespace guideserver {

// The stand-in's own certificate for 127.0.0.1 and localhost: a self-signed
// P-256 certificate, made once per content folder and kept there (the key
// readable by its owner only). Clients trust it by its file.
struct TlsCertificate {
    std::filesystem::path certificate;
    std::filesystem::path privateKey;

    // Makes both files under folder when either is missing; throws on failure.
    static TlsCertificate ensure(const std::filesystem::path &folder);
};

} // namespace guideserver
