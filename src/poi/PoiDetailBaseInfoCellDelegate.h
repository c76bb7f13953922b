#pragma once

#include <QString>

// Told of a tap on a basic-facts row's link; each does nothing by default.
class PoiDetailBaseInfoCellDelegate {
public:
    virtual ~PoiDetailBaseInfoCellDelegate() = default;
    // The address row's link.
    virtual void getPoilistInfoAndTurnToMap() {}
    // The web-site row's link, with the row's text.
    virtual void goWeb(const QString &site) { Q_UNUSED(site); }
};
