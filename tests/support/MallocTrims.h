#pragma once

namespace testsupport {

// How many times this process has asked glibc to give its free memory back
// (malloc_trim). Every call passes through this count on its way to glibc's
// own, so the program behaves as it would without it.
int mallocTrims();

} // namespace testsupport
