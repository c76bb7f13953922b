/*
 * Keeps the canned answers and faults set through /_control behind one mutex, so worker threads
 * can read them while tests change them. A condition variable is notified whenever the faults
 * change, so stalled requests wake and recheck their path.
 */
#include "http/ControlState.h"

#include <chrono>

namespace guideserver {

namespace {

// Long enough to outlast any client time-out, short enough not to hang a test run.
constexpr auto kLongestStall = std::chrono::minutes(10);

} // namespace

std::optional<Fault> faultNamed(const std::string &name)
{
    // Built once on first call; the lookup is exact and case-sensitive.
    static const std::map<std::string, Fault> names = {
        {"none", Fault::None}, {"drop", Fault::Drop},   {"error500", Fault::Error500},
        {"html", Fault::Html}, {"stall", Fault::Stall},
    };
    const auto found = names.find(name);
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

void ControlState::setAnswer(const std::string &path, CannedAnswer answer)
{
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

std::optional<CannedAnswer> ControlState::answer(const std::string &path) const
{
    std::lock_guard lock(mutex_);
    const auto found = answers_.find(path);
    if (found == answers_.end())
        return std::nullopt;
    return found->second;
}

void ControlState::setFault(const std::string &path, Fault fault)
{
    {
        std::lock_guard lock(mutex_);
        // Setting None removes the entry, so fault() reports None through the missing-key path.
        if (fault == Fault::None)
            faults_.erase(path);
        else
            faults_[path] = fault;
    }
    // Notified after the lock is released; without this, stalled requests would sleep out the full
    // kLongestStall.
    changed_.notify_all();
}

Fault ControlState::fault(const std::string &path) const
{
    std::lock_guard lock(mutex_);
    const auto found = faults_.find(path);
    return found == faults_.end() ? Fault::None : found->second;
}

void ControlState::waitWhileStalled(const std::string &path)
{
    std::unique_lock lock(mutex_);
    // Returns when the path's fault is gone or has become another kind, or after kLongestStall
    // even if the stall still stands; the predicate also guards against spurious wake-ups.
    changed_.wait_for(lock, kLongestStall, [&] {
        const auto found = faults_.find(path);
        return found == faults_.end() || found->second != Fault::Stall;
    });
}

void ControlState::reset()
{
    {
        std::lock_guard lock(mutex_);
        answers_.clear();
        faults_.clear();
    }
    changed_.notify_all();
}

} // namespace guideserver
