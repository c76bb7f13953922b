/*
 * Makes map pins for POIs, either from a guide list entry or from a POI info dictionary, with the
 * category icon as the pin image.
 */
#include "poi/MyPoitAnnotation.h"

#include "poi/PoiCategoryIcon.h"

std::shared_ptr<MyPoitAnnotation> MyPoitAnnotation::fromEntry(const PoiListEntry &entry)
{
    auto pin = std::make_shared<MyPoitAnnotation>(platform::map::Coordinate{double(entry.lat), double(entry.lng)});
    pin->setLat(entry.lat);
    pin->setLng(entry.lng);
    pin->setPoiId(entry.poiId);
    // A missing name becomes empty text, so title and subtitle are always set.
    pin->setTitle(entry.chineseName.value_or(QString()));
    pin->setSubtitle(entry.englishName.value_or(QString()));
    // type and cateIdStr hold the category as decimal text; for example, cateId 12 gives "12".
    pin->setType(QString::number(entry.cateId));
    pin->setCateIdStr(pin->type());
    pin->setImage(PoiCategoryIcon::image(entry.cateId));
    return pin;
}

std::shared_ptr<MyPoitAnnotation> MyPoitAnnotation::fromInfo(const PoiInfo &poiInfo)
{
    const float lat = PoiListEntry::floatOf(poiInfo.value(QStringLiteral("lat")));
    const float lng = PoiListEntry::floatOf(poiInfo.value(QStringLiteral("lng")));
    auto pin = std::make_shared<MyPoitAnnotation>(platform::map::Coordinate{double(lat), double(lng)});
    pin->setLat(lat);
    pin->setLng(lng);
    pin->setPoiId(PoiListEntry::integerOf(poiInfo.value(QStringLiteral("poiId"))));
    pin->setTitle(poiInfo.value(QStringLiteral("_chineseTitle")));
    pin->setSubtitle(poiInfo.value(QStringLiteral("_englishTitle")));
    // The dictionary's text itself, as it came.
    pin->setType(poiInfo.value(QStringLiteral("cateid")));
    pin->setCateIdStr(pin->type());
    pin->setImage(PoiCategoryIcon::image(PoiListEntry::integerOf(poiInfo.value(QStringLiteral("cateid")))));
    return pin;
}
