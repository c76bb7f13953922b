#pragma once

#include <QString>

// What a pin, a callout anchor and a callout carry of their POI besides its
// names: the category id as text, the POI's id and its coordinate as floats.
class PoiMark {
public:
    const QString &cateIdStr() const { return cateIdStr_; }
    void setCateIdStr(const QString &cateIdStr) { cateIdStr_ = cateIdStr; }
    qint32 poiId() const { return poiId_; }
    void setPoiId(qint32 poiId) { poiId_ = poiId; }
    float lat() const { return lat_; }
    void setLat(float lat) { lat_ = lat; }
    float lng() const { return lng_; }
    void setLng(float lng) { lng_ = lng; }

private:
    QString cateIdStr_;
    qint32 poiId_ = 0;
    float lat_ = 0;
    float lng_ = 0;
};
