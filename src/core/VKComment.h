#pragma once

#include "core/ParsedReply.h"
#include "platform/foundation/JsonValue.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class VKComment;
using VKCommentList = QList<std::shared_ptr<VKComment>>;

// One reader's comment on a guide, as the open API answers it. Texts are
// null when absent or not text; the ids read 0 then.
class VKComment {
public:
    VKComment() = default;
    // A record from a JSON object, or from its "comments" member when it has one.
    explicit VKComment(const platform::foundation::JsonValue &attribute);

    // The comments of an answer: "data" when present, then an array's
    // elements, an object's "comments" list, or the object itself.
    static VKCommentList parserFromData(const QByteArray &data);
    // The comments a list shows: those that name their writer by id or name,
    // and those with a text, whose writer's name shows empty. Any other entry
    // (one that was not an object included) would be a blank row.
    static VKCommentList withWriters(const VKCommentList &comments);

    // The newest comments of a guide (the server's first page).
    static void getCommentListWith(int guideId, RecordsCallback<VKComment> success, VKAPIClient::Failure failure,
                                   QObject *context = nullptr);
    // Values of 0 or less are left out of the request.
    static void getCommentListByGuideId(int guideId, int count, int page, int sinceId, int maxId,
                                        RecordsCallback<VKComment> success, VKAPIClient::Failure failure,
                                        QObject *context = nullptr);
    // Posts the content as typed; the success callback gets the comments the
    // answer holds.
    static void submitCommentWithGuideId(int guideId, const QString &content, RecordsCallback<VKComment> success,
                                         VKAPIClient::Failure failure, QObject *context = nullptr);

    qint32 commentId = 0;
    qint32 userId = 0;
    QString userName;
    QString userAvatar;
    QString content;
    // Seconds since 1970; absent unless the answer gave a number or text.
    std::optional<qint32> commentTime;
};
