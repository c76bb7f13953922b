#pragma once

#include "platform/foundation/JsonValue.h"

#include <QList>
#include <QString>

#include <optional>

// One advertisement of the home screen's strip: an "ad_data" object of the
// open API's "app/get_ad" answer.
struct AdRecord {
    QString image;        // "ad_img"
    double startTime = 0; // "start_time", seconds since 1970
    double endTime = 0;   // "end_time", seconds since 1970
    QString link;         // "ad_link"; empty when absent
    qint64 openMode = 0;  // "ad_open_mode": 1 in-app browser, 2 outside; 0 when absent

    // Shown only strictly inside its window.
    bool isLiveAt(double nowSeconds) const { return startTime < nowSeconds && nowSeconds < endTime; }

    // One element of the answer's "data"; nothing unless it holds an "ad_data"
    // object. Times and the mode may come as numbers or as texts.
    static std::optional<AdRecord> fromElement(const platform::foundation::JsonValue &element);
    // One page per element of the answer's "data"; no page unless "data" is a
    // non-empty array.
    static QList<std::optional<AdRecord>> pagesFromAnswer(const platform::foundation::JsonValue &answer);
};
