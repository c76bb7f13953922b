#pragma once

namespace platform::map {

// A point on the earth in degrees: latitude north positive, longitude east positive.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;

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
