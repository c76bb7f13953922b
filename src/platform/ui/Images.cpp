#include "platform/ui/Images.h"

#include "platform/foundation/Logging.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace platform::ui {

QPixmap Images::named(const QString &name)
{
    // Tiles and rows ask for the same few images on every bind: each is drawn once.
    static QHash<QString, QPixmap> drawn;
    if (const auto found = drawn.constFind(name); found != drawn.cend())
        return *found;
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    if (!renderer.isValid()) {
        qCWarning(lcUi) << "no image named" << name;
        return {};
    }
    QPixmap pixmap(renderer.defaultSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    drawn.insert(name, pixmap);
    return pixmap;
}

} // namespace platform::ui
