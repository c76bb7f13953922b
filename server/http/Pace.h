#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace guideserver {

// Lets a body out at a steady rate, so that a person can watch a download's
// progress, pause and resume: piece by piece, each once the bytes before it
// have had their time at that rate since the first piece went. A rate of 0
// holds nothing back.
class Pace {
public:
    using Clock = std::chrono::steady_clock;
    // Waits until the moment: the server sleeps; tests note the moments.
    using WaitUntil = std::function<void(Clock::time_point)>;

    explicit Pace(std::uint64_t bytesPerSecond, WaitUntil waitUntil = sleepUntil);

    // How much of the length asked for goes out now; waits until it is due first.
    std::size_t take(std::size_t length);

    // The largest piece: a tenth of a second's worth, so progress moves in small steps.
    std::size_t pieceSize() const;
    // How long after the first piece the piece that follows these bytes is due.
    Clock::duration dueAfter(std::uint64_t bytes) const;

private:
    static void sleepUntil(Clock::time_point moment);

    std::uint64_t rate_;
    WaitUntil waitUntil_;
    std::optional<Clock::time_point> start_;
    std::uint64_t sent_ = 0;
};

} // namespace guideserver
