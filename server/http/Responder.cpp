#include "http/Responder.h"

#include "http/ControlState.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace guideserver {

namespace {

constexpr std::size_t kChunk = 256 * 1024;

std::string contentTypeOf(const std::filesystem::path &path)
{
    static const std::map<std::string, std::string> types = {
        {".zip", "application/zip"}, {".jpg", "image/jpeg"}, {".png", "image/png"},
        {".html", "text/html; charset=utf-8"}, {".json", "application/json"}, {".pdf", "application/pdf"},
    };
    const auto found = types.find(path.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

// How much of a body may still go out. Without a cut, all of it; with one,
// the first call fixes the cut half-way through the part being sent.
class Cut {
public:
    explicit Cut(bool enabled)
        : enabled_(enabled)
    {
    }

    std::size_t allowed(std::size_t offset, std::size_t length)
    {
        if (!enabled_)
            return length;
        if (!at_)
            at_ = offset + length / 2;
        return *at_ > offset ? std::min(length, *at_ - offset) : 0;
    }

private:
    bool enabled_;
    std::optional<std::size_t> at_;
};

// A file being sent, with the buffer its chunks pass through.
struct OpenFile {
    explicit OpenFile(int descriptor)
        : fd(descriptor)
        , buffer(kChunk)
    {
    }
    ~OpenFile() { ::close(fd); }
    int fd;
    std::vector<char> buffer;
};

// True when the request asks for a single range that starts beyond the end.
bool unsatisfiable(const httplib::Request &request, std::size_t size)
{
    if (request.ranges.size() != 1)
        return false;
    const auto [first, last] = request.ranges.front();
    if (first < 0)
        return last == 0 || size == 0; // a suffix range of nothing
    return static_cast<std::size_t>(first) >= size;
}

} // namespace

Responder::Responder(const httplib::Request &request, httplib::Response &response, bool dropMidBody)
    : request_(request)
    , response_(response)
    , dropMidBody_(dropMidBody)
{
}

void Responder::send(int status, std::string body, const std::string &contentType)
{
    response_.status = status;
    if (!dropMidBody_) {
        response_.set_content(body, contentType);
        return;
    }
    auto text = std::make_shared<std::string>(std::move(body));
    auto cut = std::make_shared<Cut>(true);
    response_.set_content_provider(text->size(), contentType,
                                   [text, cut](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                                       const std::size_t allowed = cut->allowed(offset, length);
                                       return allowed > 0 && sink.write(text->data() + offset, allowed);
                                   });
}

void Responder::canned(const CannedAnswer &answer)
{
    if (!answer.location.empty())
        response_.set_header("Location", answer.location);
    send(answer.status, answer.body, answer.contentType);
}

void Responder::json(const nlohmann::json &body)
{
    send(200, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
         "application/json; charset=utf-8");
}

void Responder::notFound() { send(404, "Not Found", "text/plain"); }

void Responder::file(const std::filesystem::path &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return notFound();
    auto file = std::make_shared<OpenFile>(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return notFound();
    const auto size = static_cast<std::size_t>(info.st_size);
    response_.set_header("Accept-Ranges", "bytes");
    if (unsatisfiable(request_, size)) {
        response_.status = 416;
        response_.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    // The status stays unset: the HTTP layer makes it 206 and sends
    // Content-Range when the request has a range.
    auto cut = std::make_shared<Cut>(dropMidBody_);
    response_.set_content_provider(
        size, contentTypeOf(path), [file, cut](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
            const std::size_t wanted = std::min(cut->allowed(offset, length), kChunk);
            if (wanted == 0)
                return false;
            const ssize_t read = ::pread(file->fd, file->buffer.data(), wanted, static_cast<off_t>(offset));
            return read > 0 && sink.write(file->buffer.data(), static_cast<std::size_t>(read));
        });
}

} // namespace guideserver
