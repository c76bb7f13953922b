#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/map/Coordinate.h"

#include <QObject>

#include <functional>
#include <memory>

namespace platform::map {

class LocationProvider;

// A compass reading, degrees clockwise from north; accuracy below 0: invalid.
struct Heading {
    double trueHeading = -1;
    double magneticHeading = 0;
    double accuracy = -1;
};

// What a location provider reports, on the main thread. Every operation does
// nothing by default.
class LocationProviderDelegate {
public:
    virtual ~LocationProviderDelegate() = default;
    virtual void didUpdateLocation(LocationProvider *, const Coordinate &) {}
    // Locating failed; updates have stopped.
    virtual void didFailWithError(LocationProvider *) {}
    virtual void didUpdateHeading(LocationProvider *, const Heading &) {}
    virtual void didChangeAuthorization(LocationProvider *) {}
};

// The user's position and heading. The setting LOCATION_SOURCE chooses where
// they come from: "system" (the desktop's positioning service), "fixed:LAT,LNG"
// or "fixed:LAT,LNG,HEADING", "nmea:FILE" (a recorded NMEA log, replayed),
// "none" (locating fails).
class LocationProvider : public QObject {
    Q_OBJECT
public:
    enum class Authorization { NotDetermined, Restricted, Denied, Authorized };

    // The provider the setting names; tests give their own with setFactory.
    static std::unique_ptr<LocationProvider> create();
    using Factory = std::function<std::unique_ptr<LocationProvider>()>;
    // An empty factory puts the setting back.
    static void setFactory(Factory factory);

    explicit LocationProvider(QObject *parent = nullptr);

    void setDelegate(LocationProviderDelegate *delegate) { delegate_ = delegate; }
    LocationProviderDelegate *delegate() const { return delegate_.get(); }

    // Denied once the source has refused access.
    virtual Authorization authorization() const = 0;
    virtual bool isHeadingAvailable() const = 0;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;
    virtual void startUpdatingHeading() = 0;
    virtual void stopUpdatingHeading() = 0;

protected:
    // For sources: report to the delegate, if any.
    void reportLocation(const Coordinate &coordinate);
    void reportFailure();
    void reportHeading(const Heading &heading);
    void reportAuthorizationChange();

private:
    foundation::WeakDelegate<LocationProviderDelegate> delegate_;
};

} // namespace platform::map
