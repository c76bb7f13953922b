/*
 * Saves a widget's grabbed picture, or a given image, as a PNG in a folder named after its area
 * under a screenshots folder beside the binaries' folder, and returns the file's path.
 */
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

QString Screenshots::save(QWidget *widget, const QString &area, const QString &name)
{
    return save(widget->grab().toImage(), area, name);
}

QString Screenshots::save(const QImage &image, const QString &area, const QString &name)
{
    // Test binaries live in build/tests.
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/") + area);
    // mkpath makes the area folder and any missing parents, and leaves an existing one as it is.
    folder.mkpath(QStringLiteral("."));
    const QString path = folder.absoluteFilePath(name + QStringLiteral(".png"));
    image.save(path);
    return path;
}

} // namespace testsupport
