#pragma once

#include <cmath>

namespace platform::map {

// A point on the earth in degrees: latitude north positive, longitude east positive.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;

    // Both numbers finite: the map can place it (beyond the poles on the edge).
    bool isFinite() const { return std::isfinite(latitude) && std::isfinite(longitude); }
    // Finite and on the earth: latitude within 90 degrees, longitude within 180.
    bool isValid() const { return isFinite() && std::abs(latitude) <= 90 && std::abs(longitude) <= 180; }

    friend bool operator==(const Coordinate &, const Coordinate &) = default;
};

// Degrees of latitude and of longitude.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct CoordinateRegion {
    Coordinate center;
    CoordinateSpan span;
};

} // namespace platform::map
