#pragma once

#include <QString>

namespace platform::services {

// Every built-in address, id, key and secret of the program. A setting NAME is
// looked up in the environment variable TUJIAN_NAME, then in tujian.conf (INI,
// [General]) in the preferences folder, then in the built-in defaults. Values
// may be secrets: never log them.
class Settings {
public:
    static QString value(const QString &name);
    static int intValue(const QString &name);
    // Forgets the settings file read so far; the next lookup reads it again.
    static void reload();
};

} // namespace platform::services
