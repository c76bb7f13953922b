#pragma once

#include "platform/map/Coordinate.h"

#include <QString>

namespace platform::map {

// Something that stands on the map at a coordinate. The map holds annotations
// as shared pointers and compares them by identity.
class Annotation {
public:
    virtual ~Annotation() = default;

    virtual Coordinate coordinate() const = 0;
    virtual QString title() const { return {}; }
    virtual QString subtitle() const { return {}; }
    // The user's own position: the map's default view for it is a location dot.
    virtual bool isUserLocation() const { return false; }
};

} // namespace platform::map
