/*
 * Draws a named resource SVG into a transparent pixmap at the size the SVG declares.
 */
#include "reader/ReaderImages.h"

#include "reader/ReaderLogging.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap ReaderImages::named(const QString &name)
{
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    if (!renderer.isValid()) {
        qCWarning(lcReader) << "missing image" << name;
        return {};
    }
    QPixmap pixmap(renderer.defaultSize());
    // A new pixmap's contents are undefined, so clearing it first keeps the SVG's empty areas
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
