#pragma once

#include "core/GuideId.h"
#include "poi/PoiListEntry.h"

#include <QMutex>

#include <functional>
#include <optional>

// Reads the POI list of a downloaded guide, book/<guideId>/pdf/poi_list.json
// under Application Support, and hands it to the read's completion. It also
// keeps the entries of the last successful read, published whole: a copy made
// during a read on another thread sees the old list or the new one, never half
// of one. A reader takes the list its own read hands over, since another
// guide's read may publish before the completion runs.
class GetPoiListFromGuide {
public:
    static GetPoiListFromGuide &sharedGetPoiListFromGuide();

    // Reads synchronously and calls exactly one callback before returning, on
    // the calling thread: finished with the file's entries (none for an empty
    // array), which poilistArray then holds too; failed when the file is
    // missing or is not a JSON array in UTF-8, leaving poilistArray as it was.
    void getPoiListFromGuideByGuideId(GuideId guideId, const std::function<void(const PoiList &)> &finished,
                                      const std::function<void()> &failed);

    // The entries of the last successful read; empty before the first.
    PoiList poilistArray() const;

private:
    GetPoiListFromGuide() = default;

    static std::optional<PoiList> getJsonFileWithGuideId(GuideId guideId);
    static PoiList entriesOf(const platform::foundation::JsonValue &array);
    void setPoiListData(const PoiList &list);

    mutable QMutex mutex_;
    PoiList poilistArray_;
};
