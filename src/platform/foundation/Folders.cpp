/*
 * Resolves each storage folder as a subfolder of TUJIAN_HOME when that is set, and otherwise as a
 * tujian folder in the matching XDG location. The folder is created before its path is returned.
 */
#include "platform/foundation/Folders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform::foundation {

namespace {

QString ensured(const QString &path)
{
    QDir().mkpath(path);
    // A relative TUJIAN_HOME is made absolute against the current directory.
    return QDir(path).absolutePath();
}

QString folder(const char *homeSubfolder, QStandardPaths::StandardLocation xdg)
{
    const QString home = qEnvironmentVariable("TUJIAN_HOME");
    if (!home.isEmpty())
        return ensured(home + u'/' + QLatin1String(homeSubfolder));
    return ensured(QStandardPaths::writableLocation(xdg) + QStringLiteral("/tujian"));
}

} // namespace

QString Folders::applicationSupport()
{
    return folder("ApplicationSupport", QStandardPaths::GenericDataLocation);
}

QString Folders::caches()
{
    return folder("Caches", QStandardPaths::GenericCacheLocation);
}

QString Folders::preferences()
{
    return folder("Preferences", QStandardPaths::GenericConfigLocation);
}

} // namespace platform::foundation
