#include "core/VKComment.h"

VKComment::VKComment(const platform::foundation::JsonValue &attribute)
{
    Q_UNUSED(attribute);
}

VKCommentList VKComment::parserFromData(const QByteArray &data)
{
    Q_UNUSED(data);
    return {};
}

void VKComment::getCommentListWith(int guideId, RecordsCallback<VKComment> success, VKAPIClient::Failure failure,
                                   QObject *context)
{
    getCommentListByGuideId(guideId, -1, -1, -1, -1, std::move(success), std::move(failure), context);
}

void VKComment::getCommentListByGuideId(int guideId, int count, int page, int sinceId, int maxId,
                                        RecordsCallback<VKComment> success, VKAPIClient::Failure failure,
                                        QObject *context)
{
    VKAPIClient::sharedAPIClient().getCommentListByGuideId(guideId, count, page, sinceId, maxId, {}, std::move(failure),
                                                           context);
    Q_UNUSED(success);
}

void VKComment::submitCommentWithGuideId(int guideId, const QString &content, RecordsCallback<VKComment> success,
                                         VKAPIClient::Failure failure, QObject *context)
{
    VKAPIClient::sharedAPIClient().submitCommentWithGuideId(guideId, content, {}, std::move(failure), context);
    Q_UNUSED(success);
}
