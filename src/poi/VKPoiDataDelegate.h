#pragma once

#include <QtGlobal>

// Told by the loader when the answer it asked for has come. Each report names
// the POI it was asked for, so a panel can tell its own answer from a late
// one for another POI.
class VKPoiDataDelegate {
public:
    virtual ~VKPoiDataDelegate() = default;
    // The loader's getters now answer from poiId's record (which may be
    // empty when the answer held none).
    virtual void loadPoiDataDidFinish(qint32 poiId) { Q_UNUSED(poiId); }
    // The request for poiId failed; the loader keeps its earlier record.
    virtual void loadPoiDataDidFail(qint32 poiId) { Q_UNUSED(poiId); }
};
