#include "support/Screenshots.h"

#include <QDir>
#include <QWidget>

#include <stdexcept>

namespace testsupport {

QString Screenshots::save(QWidget *widget, const QString &area, const QString &name)
{
    return save(widget->grab().toImage(), area, name);
}

QString Screenshots::save(const QImage &image, const QString &area, const QString &name)
{
    const QString folder = QStringLiteral(TUJIAN_SCREENSHOT_DIR "/") + area;
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    if (!QDir().mkpath(folder) || !image.save(path))
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

} // namespace testsupport
