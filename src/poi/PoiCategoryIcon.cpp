/*
 * Maps a POI category id to its pin image's name, and loads that image by that name.
 */
#include "poi/PoiCategoryIcon.h"

#include "platform/ui/Images.h"

#include <QHash>

QString PoiCategoryIcon::imageName(qint32 cateId)
{
    static const QHash<qint32, QString> words{
        {32, QStringLiteral("目的地")}, {77, QStringLiteral("交通")},  {78, QStringLiteral("餐饮")},
        {147, QStringLiteral("购物")},  {148, QStringLiteral("体验")}, {149, QStringLiteral("酒店")},
    };
    // Ids outside the six take the shared name; every name gets "@2x" appended.
    return words.value(cateId, QStringLiteral("其他")) + QStringLiteral("@2x");
}

QPixmap PoiCategoryIcon::image(qint32 cateId)
{
    return platform::ui::Images::named(imageName(cateId));
}
