/*
 * Chooses the location provider that create() hands out and forwards every source's reports to the
 * delegate. A factory installed with setFactory takes precedence; otherwise the LOCATION_SOURCE
 * setting is matched by prefix ("fixed:", "nmea:") or whole word ("system", "none"). Settings that
 * are unknown or cannot be parsed still yield a provider, one wrapping a null position source,
 * after a logged warning.
 */
#include "platform/map/LocationProvider.h"

#include "platform/foundation/Logging.h"
#include "platform/map/FixedLocationProvider.h"
#include "platform/map/NmeaFileDevice.h"
#include "platform/map/PositionSourceLocationProvider.h"
#include "platform/services/Settings.h"

#include <QFileInfo>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>

namespace platform::map {

namespace {

LocationProvider::Factory &factory()
{
    // A single process-wide factory, empty until setFactory installs one.
    static LocationProvider::Factory instance;
    return instance;
}

QGeoPositionInfoSource *nmeaSource(const QString &path)
{
    // Only looked up here: opening a named pipe waits for its writer.
    if (!QFileInfo(path).isReadable()) {
        qCWarning(lcMap, "LocationProvider: the NMEA log does not open");
        return nullptr;
    }
    // Simulation mode replays the log's fixes at their recorded pace rather than as live readings.
    auto *source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
    // The device is parented to the source, so deleting the source also deletes the device.
    source->setDevice(new NmeaFileDevice(path, source));
    return source;
}

std::unique_ptr<LocationProvider> fromSetting(const QString &setting)
{
    if (setting.startsWith(QLatin1String("fixed:"))) {
        // mid(6) drops the "fixed:" prefix, leaving "LAT,LNG[,HEADING]" for the parser.
        if (auto fixed = FixedLocationProvider::parse(setting.mid(6)))
            return fixed;
        qCWarning(lcMap,
                  "LocationProvider: LOCATION_SOURCE \"%s\" is no finite latitude (within 90) and longitude (within "
                  "180) with an optional finite heading; locating is off",
                  qPrintable(setting));
        // A malformed fixed setting falls back to a provider with no source rather than to none at
        // all.
        return std::make_unique<PositionSourceLocationProvider>(nullptr);
    }
    if (setting.startsWith(QLatin1String("nmea:")))
        return std::make_unique<PositionSourceLocationProvider>(nmeaSource(setting.mid(5)));
    if (setting == QLatin1String("system"))
        return std::make_unique<PositionSourceLocationProvider>(QGeoPositionInfoSource::createDefaultSource(nullptr));
    if (setting != QLatin1String("none"))
        qCWarning(lcMap, "LocationProvider: LOCATION_SOURCE \"%s\" is not known", qPrintable(setting));
    return std::make_unique<PositionSourceLocationProvider>(nullptr);
}

} // namespace

std::unique_ptr<LocationProvider> LocationProvider::create()
{
    // Once a factory is installed, the setting is not read at all.
    if (factory())
        return factory()();
    return fromSetting(services::Settings::value(QStringLiteral("LOCATION_SOURCE")));
}

void LocationProvider::setFactory(Factory factory_)
{
    factory() = std::move(factory_);
}

LocationProvider::LocationProvider(QObject *parent)
    : QObject(parent)
{
}

void LocationProvider::reportLocation(const Coordinate &coordinate)
{
    // Without a delegate, each report is dropped.
    if (auto *d = delegate())
        d->didUpdateLocation(this, coordinate);
}

void LocationProvider::reportFailure()
{
    if (auto *d = delegate())
        d->didFailWithError(this);
}

void LocationProvider::reportHeading(const Heading &heading)
{
    if (auto *d = delegate())
        d->didUpdateHeading(this, heading);
}

void LocationProvider::reportAuthorizationChange()
{
    if (auto *d = delegate())
        d->didChangeAuthorization(this);
}

} // namespace platform::map
