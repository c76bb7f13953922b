#include "platform/ui/Images.h"

#include "platform/foundation/Logging.h"

#include <QPainter>
#include <QSvgRenderer>

namespace platform::ui {

QPixmap Images::named(const QString &name)
{
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    if (!renderer.isValid()) {
        qCWarning(lcUi) << "no image named" << name;
        return {};
    }
    QPixmap pixmap(renderer.defaultSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

} // namespace platform::ui
