#pragma once

#include "platform/map/Annotation.h"
#include "poi/PoiMark.h"

#include <QString>

// Where an open callout stands, with the POI it shows.
class MyPopAnnotation : public platform::map::Annotation, public PoiMark {
public:
    MyPopAnnotation(double latitude, double longitude)
        : latitude_(latitude)
        , longitude_(longitude)
    {
    }

    platform::map::Coordinate coordinate() const override { return {latitude_, longitude_}; }
    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }
    QString title() const override { return title_; }
    void setTitle(const QString &title) { title_ = title; }
    QString subtitle() const override { return subtitle_; }
    void setSubtitle(const QString &subtitle) { subtitle_ = subtitle; }

private:
    double latitude_;
    double longitude_;
    QString title_;
    QString subtitle_;
};
