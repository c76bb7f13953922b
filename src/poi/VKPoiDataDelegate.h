#pragma once

#include <QtGlobal>

#include <memory>

class VKPoiDetail;

// Told by the loader when the answer it was asked for has come. Each report
// names the POI it was asked for, so a panel can tell its own answer from a
// late one for another POI.
class VKPoiDataDelegate {
public:
    virtual ~VKPoiDataDelegate() = default;
    // poiId's record, never null; the delegate keeps it for as long as it needs it.
    virtual void loadPoiDataDidFinish(qint32 poiId, const std::shared_ptr<const VKPoiDetail> &detail)
    {
        Q_UNUSED(poiId);
        Q_UNUSED(detail);
    }
    // The request for poiId failed, or its answer held no detail.
    virtual void loadPoiDataDidFail(qint32 poiId) { Q_UNUSED(poiId); }
};
