/*
 * Opens directions to a point by building a web map address from a setting and handing it to the
 * external opener.
 */
#include "platform/map/Directions.h"

#include "platform/services/ExternalOpener.h"
#include "platform/services/Settings.h"

#include <QUrl>

namespace platform::map {

bool openDirections(double latitude, double longitude)
{
    const QString page = services::Settings::value(QStringLiteral("MAP_PAGE_URL"));
    // %f always writes six decimals, so 1.5 becomes 1.500000 in the query.
    const QString address = QString::asprintf("%s/?q=%f,%f", qPrintable(page), latitude, longitude);
    return services::ExternalOpener::openURL(QUrl(address));
}

} // namespace platform::map
