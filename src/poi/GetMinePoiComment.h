#pragma once

#include "platform/foundation/JsonValue.h"
#include "poi/PoiCommentFields.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

// The signed-in user's own comment on a POI, fetched and held. The request
// keeps the fetcher alive until it has answered, so the caller may let go of
// it at once. Main thread only.
class GetMinePoiComment : public PoiCommentFields, public std::enable_shared_from_this<GetMinePoiComment> {
public:
    static constexpr int kTimeoutMs = 30000;

    // The stored access token goes with it; callbacks run only while context
    // lives (none given: always). Status 1 finishes, with the fields filled
    // when "data" is a non-empty object; anything else fails.
    void getMineCommentByClientid(const QString &clientId, int poiId, std::function<void()> finished,
                                  std::function<void()> failed, QObject *context = nullptr);
    void produceData(const platform::foundation::JsonValue &data);
};
