#pragma once

#include "platform/map/LocationProvider.h"

#include <optional>

namespace platform::map {

// A position that never moves ("fixed:LAT,LNG[,HEADING]"): each start reports
// it at the next turn of the main loop; the heading, when given, likewise.
class FixedLocationProvider : public LocationProvider {
    Q_OBJECT
public:
    // Null when text is not "LAT,LNG" or "LAT,LNG,HEADING" with finite numbers,
    // the position on the earth.
    static std::unique_ptr<FixedLocationProvider> parse(const QString &text);
    FixedLocationProvider(const Coordinate &position, std::optional<double> heading);

    Authorization authorization() const override { return Authorization::Authorized; }
    bool isHeadingAvailable() const override { return heading_.has_value(); }
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override { locating_ = false; }
    void startUpdatingHeading() override;
    void stopUpdatingHeading() override { headingOn_ = false; }

private:
    Coordinate position_;
    std::optional<double> heading_;
    bool locating_ = false;
    bool headingOn_ = false;
};

} // namespace platform::map
