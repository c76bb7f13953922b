#include "support/MallocTrims.h"

#include <atomic>

#include <dlfcn.h>
#include <malloc.h>

namespace {

std::atomic<int> trims = 0;

} // namespace

// Defined in the test program, this one is called in place of glibc's.
extern "C" int malloc_trim(size_t pad) noexcept
{
    using Trim = int (*)(size_t);
    static const auto glibcTrim = reinterpret_cast<Trim>(dlsym(RTLD_NEXT, "malloc_trim"));
    ++trims;
    return glibcTrim(pad);
}

namespace testsupport {

int mallocTrims()
{
    return trims;
}

} // namespace testsupport
