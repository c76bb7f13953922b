#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace guideserver {

struct CannedAnswer;

// Writes one answer. When the request's path carries the "drop" fault, the
// answer's headers promise the whole body but the connection is cut half-way
// through it, so clients see a transfer that breaks mid-body.
class Responder {
public:
    Responder(const httplib::Request &request, httplib::Response &response, bool dropMidBody);

    void send(int status, std::string body, const std::string &contentType);
    void canned(const CannedAnswer &answer);
    void json(const nlohmann::json &body, int status = 200);
    void notFound();
    // Streams a file with its validators (ETag, Last-Modified); answers byte
    // ranges (206) so downloads can resume, unless If-Range names another
    // version of the file: then the whole file comes (200). A rate above 0
    // (bytes per second) paces the body.
    void file(const std::filesystem::path &path, std::uint64_t bytesPerSecond = 0);

private:
    const httplib::Request &request_;
    httplib::Response &response_;
    bool dropMidBody_;
};

} // namespace guideserver
