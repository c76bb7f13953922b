#pragma once

#include "poi/PoiListEntry.h"

#include <QMutex>

#include <functional>
#include <optional>

// Reads the POI list of a downloaded guide, book/<guideId>/pdf/poi_list.json
// under Application Support, and keeps the entries of the last successful
// read. The reader reads on a global queue and copies on the main thread, so a
// read builds its entries aside and publishes the new list whole: a copy sees
// the old list or the new one, never half of one.
class GetPoiListFromGuide {
public:
    static GetPoiListFromGuide &sharedGetPoiListFromGuide();

    // Reads synchronously and calls exactly one callback before returning, on
    // the calling thread: finished once poilistArray holds the file's entries
    // (none for an empty array); failed when the file is missing or is not a
    // JSON array in UTF-8, leaving poilistArray as it was.
    void getPoiListFromGuideByGuideId(int guideId, const std::function<void()> &finished,
                                      const std::function<void()> &failed);

    // The entries of the last successful read; empty before the first.
    PoiList poilistArray() const;

private:
    GetPoiListFromGuide() = default;

    static std::optional<PoiList> getJsonFileWithGuideId(int guideId);
    static PoiList entriesOf(const platform::foundation::JsonValue &array);
    void setPoiListData(PoiList list);

    mutable QMutex mutex_;
    PoiList poilistArray_;
};
