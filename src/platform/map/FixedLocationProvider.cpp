/*
 * Reports one unchanging position, and optionally a heading, parsed from text such as "10.5,
 * 20.25, 90". Each start only raises a flag and queues a report for the next turn of the main
 * loop. A stop clears the flag, so a stop that comes before that turn suppresses the queued
 * report.
 */
#include "platform/map/FixedLocationProvider.h"

#include <QMetaObject>
#include <QStringList>

#include <cmath>

namespace platform::map {

std::unique_ptr<FixedLocationProvider> FixedLocationProvider::parse(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Two parts give a position only; three add a heading. "1,2,3,4" and "5" give null.
    if (parts.size() < 2 || parts.size() > 3)
        return nullptr;
    // The third slot stays 0 when there are only two parts, so the finiteness check below passes
    // for it.
    double values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return nullptr;
    }
    const Coordinate position{values[0], values[1]};
    if (!position.isValid() || !std::isfinite(values[2]))
        return nullptr;
    std::optional<double> heading;
    if (parts.size() == 3)
        heading = values[2];
    return std::make_unique<FixedLocationProvider>(position, heading);
}

FixedLocationProvider::FixedLocationProvider(const Coordinate &position, std::optional<double> heading)
    : position_(position)
    , heading_(heading)
{
}

void FixedLocationProvider::startUpdatingLocation()
{
    locating_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (locating_)
                reportLocation(position_);
        },
        Qt::QueuedConnection);
}

void FixedLocationProvider::startUpdatingHeading()
{
    if (!heading_)
        return;
    headingOn_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (headingOn_)
                reportHeading({*heading_, *heading_, 0});
        },
        Qt::QueuedConnection);
}

} // namespace platform::map
