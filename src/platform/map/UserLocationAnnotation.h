#pragma once

#include "platform/map/Annotation.h"

namespace platform::map {

// The user's position, moved as fixes come. After setCoordinate the holder
// asks the map to place it again (MapView::updateAnnotationPosition).
class UserLocationAnnotation : public Annotation {
public:
    explicit UserLocationAnnotation(const Coordinate &coordinate = {})
        : coordinate_(coordinate)
    {
    }

    Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(const Coordinate &coordinate) { coordinate_ = coordinate; }
    bool isUserLocation() const override { return true; }

private:
    Coordinate coordinate_;
};

} // namespace platform::map
