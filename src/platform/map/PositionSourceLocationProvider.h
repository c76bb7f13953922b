#pragma once

#include "platform/foundation/Clock.h"
#include "platform/map/LocationProvider.h"

#include <QGeoPositionInfoSource>
#include <QPointer>

namespace platform::map {

// Positions from a Qt Positioning source (the system's, or an NMEA log);
// headings from the fixes' direction of travel. Without a source every start
// fails. A source that refuses access makes the authorisation Denied. A start
// that brings no fix within kFirstFixTimeoutMs fails: a desktop without a
// positioning service may never answer at all.
class PositionSourceLocationProvider : public LocationProvider {
    Q_OBJECT
public:
    static constexpr int kFirstFixTimeoutMs = 30000;

    // Takes the source (may be nullptr).
    explicit PositionSourceLocationProvider(QGeoPositionInfoSource *source);

    Authorization authorization() const override { return authorization_; }
    bool isHeadingAvailable() const override { return source_ != nullptr; }
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;
    void startUpdatingHeading() override { headingOn_ = true; }
    void stopUpdatingHeading() override { headingOn_ = false; }

private:
    void positionUpdated(const QGeoPositionInfo &info);
    void sourceFailed(int error);

    QPointer<QGeoPositionInfoSource> source_;
    foundation::TimerHandle firstFix_;
    Authorization authorization_;
    bool locating_ = false;
    bool headingOn_ = false;
};

} // namespace platform::map
