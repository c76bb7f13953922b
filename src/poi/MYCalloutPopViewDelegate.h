#pragma once

#include <QString>

// Hears which part of a callout was pressed: type "systemmap" for the route
// part, "poidetailinfo" for the details part, with the callout's POI.
class MYCalloutPopViewDelegate {
public:
    virtual ~MYCalloutPopViewDelegate() = default;
    virtual void popViewDidSelectedWithType(const QString &type, const QString &title, const QString &subtitle,
                                            float lat, float lng, qint32 poiId)
    {
        Q_UNUSED(type);
        Q_UNUSED(title);
        Q_UNUSED(subtitle);
        Q_UNUSED(lat);
        Q_UNUSED(lng);
        Q_UNUSED(poiId);
    }
};
