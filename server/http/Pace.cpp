#include "http/Pace.h"

#include <algorithm>
#include <thread>

namespace guideserver {

namespace {

constexpr std::uint64_t kPiecesPerSecond = 10;
// A piece is never smaller than this, however slow the rate.
constexpr std::size_t kSmallestPiece = 1024;

} // namespace

Pace::Pace(std::uint64_t bytesPerSecond, WaitUntil waitUntil)
    : rate_(bytesPerSecond)
    , waitUntil_(std::move(waitUntil))
{
}

std::size_t Pace::pieceSize() const
{
    return std::max<std::size_t>(rate_ / kPiecesPerSecond, kSmallestPiece);
}

Pace::Clock::duration Pace::dueAfter(std::uint64_t bytes) const
{
    // Whole nanoseconds; the product stays within 64 bits below 18 GB.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(bytes * 1'000'000'000 / rate_));
}

std::size_t Pace::take(std::size_t length)
{
    if (rate_ == 0)
        return length;
    if (!start_)
        start_ = Clock::now();
    waitUntil_(*start_ + dueAfter(sent_));
    const std::size_t piece = std::min(length, pieceSize());
    sent_ += piece;
    return piece;
}

void Pace::sleepUntil(Clock::time_point moment)
{
    std::this_thread::sleep_until(moment);
}

} // namespace guideserver
