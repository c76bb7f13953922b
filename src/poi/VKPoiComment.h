#pragma once

#include "platform/foundation/JsonValue.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class VKPoiComment;
using VKPoiCommentList = QList<std::shared_ptr<VKPoiComment>>;

// One comment of the POI detail answer's "comment_list". Every field is read
// by its type: numbers from a number or a text (leading digits), the date from
// a number or a decimal text, texts only from texts; anything else leaves the
// field empty.
class VKPoiComment {
public:
    VKPoiComment() = default;
    explicit VKPoiComment(const platform::foundation::JsonValue &attribute);

    std::optional<qint32> poiCommentId;
    // 0 to 10, two to a star; not limited on reading.
    std::optional<qint32> poiCommentStar;
    QString poiCommentString;
    // Seconds since 1970, UTC.
    std::optional<double> poiCommentDate;
    QString poiCommentUsername;
    QString poiCommentUserImage;
};
