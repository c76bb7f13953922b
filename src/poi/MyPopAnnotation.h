/*
 * Holds where an open callout stands on the map, with the title, subtitle, category id text and
 * POI id it shows. The map reads the position from coordinate(), which is built from the two
 * doubles given at construction; lat() and lng() are separate floats that only their own setters
 * change.
 */
#pragma once

#include "platform/map/Annotation.h"

#include <QString>

// Where an open callout stands, with the POI it shows.
class MyPopAnnotation : public platform::map::Annotation {
public:
    MyPopAnnotation(double latitude, double longitude)
        : latitude_(latitude)
        , longitude_(longitude)
    {
    }

    // Built on each call from latitude_ and longitude_, which no setter changes, so a callout
    // keeps its place once made.
    platform::map::Coordinate coordinate() const override { return {latitude_, longitude_}; }
    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }
    QString title() const override { return title_; }
    void setTitle(const QString &title) { title_ = title; }
    QString subtitle() const override { return subtitle_; }
    void setSubtitle(const QString &subtitle) { subtitle_ = subtitle; }
    const QString &cateIdStr() const { return cateIdStr_; }
    void setCateIdStr(const QString &cateIdStr) { cateIdStr_ = cateIdStr; }
    qint32 poiId() const { return poiId_; }
    void setPoiId(qint32 poiId) { poiId_ = poiId; }
    float lat() const { return lat_; }
    void setLat(float lat) { lat_ = lat; }
    float lng() const { return lng_; }
    void setLng(float lng) { lng_ = lng; }

private:
    double latitude_;
    double longitude_;
    QString title_;
    QString subtitle_;
    QString cateIdStr_;
    qint32 poiId_ = 0;
    float lat_ = 0;
    float lng_ = 0;
};
