#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace testsupport {
// Screens' pictures for people to look at: build/screenshots/<area>/<name>.png.
class Screenshots {
public:
    // Saves the widget's grab(); returns the file's path.
    static QString save(QWidget *widget, const QString &area, const QString &name);
    static QString save(const QImage &image, const QString &area, const QString &name);
};
} // namespace testsupport
