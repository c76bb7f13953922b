/*
 * Forks a child, sets RLIMIT_FSIZE in it and runs write there, so the limit binds only the child;
 * the parent waits and reads its exit code.
 */
#include "support/FileSizeLimit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace testsupport {

int runUnderFileSizeLimit(rlim_t limitBytes, const std::function<bool()> &write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{limitBytes, limitBytes};
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(write() ? kClaimedSuccess : kReportedFailure);
    }
    int status = 0;
    // A failed fork, a failed wait or a child killed by a signal all answer -1.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace testsupport
