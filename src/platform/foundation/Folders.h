#pragma once

#include <QString>

namespace platform::foundation {

// The program's three storage folders. TUJIAN_HOME, read on every call so tests
// can switch it, puts all three under one folder; otherwise they follow XDG.
// Every path returned is absolute and exists.
class Folders {
public:
    static QString applicationSupport();
    static QString caches();
    static QString preferences();
};

} // namespace platform::foundation
