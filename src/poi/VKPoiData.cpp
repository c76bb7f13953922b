#include "poi/VKPoiData.h"

#include "platform/foundation/WeakDelegate.h"
#include "poi/VKPoiDetail.h"

#include <QCoreApplication>

VKPoiData &VKPoiData::sharedInstance()
{
    static VKPoiData *instance = [] {
        auto *data = new VKPoiData;
        // Gone with the application, so that no answer reaches it afterwards.
        data->setParent(QCoreApplication::instance());
        return data;
    }();
    return *instance;
}

void VKPoiData::getPoiInfo(qint32 poiId, VKPoiDataDelegate *delegate)
{
    const platform::foundation::WeakDelegate<VKPoiDataDelegate> asker(delegate);
    const auto fail = [asker, poiId] {
        if (VKPoiDataDelegate *told = asker.get())
            told->loadPoiDataDidFail(poiId);
    };
    VKPoiDetail::getPoiInfoWithComment(
        poiId, 0,
        [asker, poiId, fail](const std::shared_ptr<VKPoiDetail> &detail) {
            // A success without a detail leaves the panel nothing to show.
            if (!detail)
                return fail();
            if (VKPoiDataDelegate *told = asker.get())
                told->loadPoiDataDidFinish(poiId, detail);
        },
        [fail](const VKAPIError &) { fail(); }, this);
}
