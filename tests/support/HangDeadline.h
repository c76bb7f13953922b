#pragma once

namespace testsupport {

// How long a wait that only guards against a hang gives its condition. Such a
// wait ends as soon as the condition holds, so a long deadline costs a passing
// test nothing, and a busy machine fails no test by being slow. Only a test of
// a time-out, or a wait for what must not happen, sets a short deadline of its own.
constexpr int kHangDeadlineMs = 60000;

} // namespace testsupport
