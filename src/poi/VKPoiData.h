#pragma once

#include "poi/VKPoiDataDelegate.h"

#include <QObject>

// The one loader of POI details. It keeps no record: each answer goes, with
// its record, to the delegate that asked for it, so that panels stacked over
// one another each keep their own POI. The delegate is held weakly: a panel
// that is gone is never told.
class VKPoiData : public QObject {
    Q_OBJECT
public:
    static VKPoiData &sharedInstance();

    // Asks for poiId's detail, leaving the number of first comments to the
    // server; delegate hears of the answer later, on the main thread.
    void getPoiInfo(qint32 poiId, VKPoiDataDelegate *delegate);

private:
    VKPoiData() = default;
};
