#pragma once

#include "platform/map/Annotation.h"
#include "poi/PoiListEntry.h"

#include <QPixmap>
#include <QString>

#include <memory>

// A POI's pin: its category icon at the POI's coordinate, with the names the
// callout shows. The category id as text is also the reuse type of its view.
class MyPoitAnnotation : public platform::map::Annotation {
public:
    explicit MyPoitAnnotation(const platform::map::Coordinate &coordinate)
        : coordinate_(coordinate)
    {
    }
    // From a guide's POI list entry, or from a POI info dictionary.
    static std::shared_ptr<MyPoitAnnotation> fromEntry(const PoiListEntry &entry);
    static std::shared_ptr<MyPoitAnnotation> fromInfo(const PoiInfo &poiInfo);

    platform::map::Coordinate coordinate() const override { return coordinate_; }
    QString title() const override { return title_; }
    void setTitle(const QString &title) { title_ = title; }
    QString subtitle() const override { return subtitle_; }
    void setSubtitle(const QString &subtitle) { subtitle_ = subtitle; }
    const QPixmap &image() const { return image_; }
    void setImage(const QPixmap &image) { image_ = image; }
    const QString &type() const { return type_; }
    void setType(const QString &type) { type_ = type; }
    const QString &cateIdStr() const { return cateIdStr_; }
    void setCateIdStr(const QString &cateIdStr) { cateIdStr_ = cateIdStr; }
    qint32 poiId() const { return poiId_; }
    void setPoiId(qint32 poiId) { poiId_ = poiId; }
    float lat() const { return lat_; }
    void setLat(float lat) { lat_ = lat; }
    float lng() const { return lng_; }
    void setLng(float lng) { lng_ = lng; }

private:
    platform::map::Coordinate coordinate_;
    QString title_;
    QString subtitle_;
    QPixmap image_;
    QString type_;
    QString cateIdStr_;
    qint32 poiId_ = 0;
    float lat_ = 0;
    float lng_ = 0;
};
