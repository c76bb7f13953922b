#include "http/Responder.h"

#include "http/ControlState.h"
#include "http/Pace.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace guideserver {

namespace {

constexpr std::size_t kChunk = 256 * 1024;

std::string contentTypeOf(const std::filesystem::path &path)
{
    static const std::map<std::string, std::string> types = {
        {".zip", "application/zip"},           {".jpg", "image/jpeg"},        {".png", "image/png"},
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

// The file's version: size, modification time to the nanosecond and inode, so
// that a file replaced in place, even by one of the same size, gets a new tag.
std::string entityTag(const struct stat &info)
{
    return "\"" + std::to_string(info.st_size) + '-' + std::to_string(info.st_mtim.tv_sec) + '.'
           + std::to_string(info.st_mtim.tv_nsec) + '-' + std::to_string(info.st_ino) + "\"";
}

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"), whatever the locale.
std::string httpDate(std::time_t seconds)
{
    static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[parts.tm_wday], parts.tm_mday,
                  months[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

// A range may be answered unless If-Range names another version of the file.
bool rangeStillApplies(const httplib::Request &request, const std::string &etag, const std::string &modified)
{
    if (!request.has_header("If-Range"))
        return true;
    const std::string asked = request.get_header_value("If-Range");
    return asked == etag || asked == modified;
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

void Responder::json(const nlohmann::json &body, int status)
{
    send(status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
         "application/json; charset=utf-8");
}

void Responder::notFound()
{
    send(404, "Not Found", "text/plain");
}

void Responder::file(const std::filesystem::path &path, std::uint64_t bytesPerSecond)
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
    const std::string etag = entityTag(info);
    const std::string modified = httpDate(info.st_mtim.tv_sec);
    response_.set_header("ETag", etag);
    response_.set_header("Last-Modified", modified);
    if (!rangeStillApplies(request_, etag, modified)) {
        // The HTTP layer cuts the body to the ranges of the request it parsed
        // and hands handlers as const; that request is its own, not a const
        // object, and without ranges the whole file goes out as a 200.
        const_cast<httplib::Request &>(request_).ranges.clear();
    }
    if (unsatisfiable(request_, size)) {
        response_.status = 416;
        response_.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    // The status stays unset: the HTTP layer makes it 206 and sends
    // Content-Range when the request has a range.
    auto cut = std::make_shared<Cut>(dropMidBody_);
    auto pace = std::make_shared<Pace>(bytesPerSecond);
    response_.set_content_provider(
        size, contentTypeOf(path), [file, cut, pace](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
            const std::size_t allowed = std::min(cut->allowed(offset, length), kChunk);
            if (allowed == 0)
                return false;
            const std::size_t wanted = pace->take(allowed);
            const ssize_t read = ::pread(file->fd, file->buffer.data(), wanted, static_cast<off_t>(offset));
            return read > 0 && sink.write(file->buffer.data(), static_cast<std::size_t>(read));
        });
}

} // namespace guideserver
