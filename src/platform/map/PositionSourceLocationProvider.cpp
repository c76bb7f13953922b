/*
 * Turns a Qt position source's fixes and errors into the provider's reports. positionUpdated marks
 * the provider Authorized at its first fix, then reports locations while locating and headings
 * while heading updates are on. sourceFailed turns errors into a Denied authorisation or a failed
 * start. Each start arms a first-fix timer that fails it if no fix comes in time; without a
 * source, a start fails on a later turn of the event loop.
 */
#include "platform/map/PositionSourceLocationProvider.h"

#include <QGeoPositionInfoSource>
#include <QMetaObject>

namespace platform::map {

PositionSourceLocationProvider::PositionSourceLocationProvider(QGeoPositionInfoSource *source)
    : source_(source)
    , authorization_(source ? Authorization::NotDetermined : Authorization::Restricted)
{
    if (!source)
        return;
    // The provider owns the source from here on, and it goes when the provider goes.
    source->setParent(this);
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, &PositionSourceLocationProvider::positionUpdated);
    connect(source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error error) { sourceFailed(error); });
}

void PositionSourceLocationProvider::startUpdatingLocation()
{
    locating_ = true;
    if (source_) {
        // Cancelling first means a repeated start leaves no earlier timer running to fail it.
        firstFix_.cancel();
        firstFix_ = foundation::after(kFirstFixTimeoutMs, this, [this] {
            if (locating_)
                sourceFailed(QGeoPositionInfoSource::UpdateTimeoutError);
        });
        source_->startUpdates();
        return;
    }
    // Queued, so the failure reaches the caller after this call has returned rather than inside
    // it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A stop before the queued call runs clears locating_, so nothing is reported.
            if (locating_)
                sourceFailed(QGeoPositionInfoSource::UnknownSourceError);
        },
        Qt::QueuedConnection);
}

void PositionSourceLocationProvider::stopUpdatingLocation()
{
    locating_ = false;
    firstFix_.cancel();
    if (source_)
        source_->stopUpdates();
}

void PositionSourceLocationProvider::positionUpdated(const QGeoPositionInfo &info)
{
    if (authorization_ != Authorization::Authorized) {
        authorization_ = Authorization::Authorized;
        reportAuthorizationChange();
    }
    if (locating_) {
        firstFix_.cancel();
        const QGeoCoordinate where = info.coordinate();
        reportLocation({where.latitude(), where.longitude()});
    }
    if (headingOn_ && info.hasAttribute(QGeoPositionInfo::Direction)) {
        const double direction = info.attribute(QGeoPositionInfo::Direction);
        reportHeading({direction, direction, 0});
    }
}

void PositionSourceLocationProvider::sourceFailed(int error)
{
    if (error == QGeoPositionInfoSource::NoError)
        return;
    // The check keeps repeated access errors from reporting the same change again.
    if (error == QGeoPositionInfoSource::AccessError && authorization_ != Authorization::Denied) {
        authorization_ = Authorization::Denied;
        reportAuthorizationChange();
    }
    if (!locating_)
        return;
    // Stopping clears locating_, so a later error or timeout reports no second failure.
    stopUpdatingLocation();
    reportFailure();
}

} // namespace platform::map
