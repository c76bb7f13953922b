#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace guideserver {

enum class Fault { None, Drop, Error500, Html, Stall };

// Parses "none", "drop", "error500", "html" or "stall".
std::optional<Fault> faultNamed(const std::string &name);

struct CannedAnswer {
    int status = 200;
    std::string body;
    std::string contentType;
    // Sent as the Location header when not empty, for redirects.
    std::string location;
};

// What tests told the server through /_control: answers that replace a
// path's own, and faults. Shared by every worker thread.
class ControlState {
public:
    void setAnswer(const std::string &path, CannedAnswer answer);
    std::optional<CannedAnswer> answer(const std::string &path) const;

    void setFault(const std::string &path, Fault fault);
    Fault fault(const std::string &path) const;
    // Holds the calling request while its path stalls: until the fault is
    // lifted or the state is reset.
    void waitWhileStalled(const std::string &path);

    void reset();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, CannedAnswer> answers_;
    std::map<std::string, Fault> faults_;
};

} // namespace guideserver
