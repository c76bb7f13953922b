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
    // A number setting within [least, most]. Anything else (not a number, or
    // out of range) is logged once, by name and range only, and the built-in
    // default is used in its place.
    static qint64 intValue(const QString &name, qint64 least, qint64 most);
    static double realValue(const QString &name, double least, double most);
    // Forgets the settings file read so far (and which settings were found
    // wrong); the next lookup reads it again.
    static void reload();
};

} // namespace platform::services
