#include "core/VKApplication.h"

#include "core/RecordFields.h"

VKApplication::VKApplication(const QVariantMap &attribute)
{
    const QVariantMap json = RecordFields::unwrapped(attribute, QStringLiteral("application"));
    applicationTitle = RecordFields::text(json, QStringLiteral("title"));
    externalAppLink = RecordFields::text(json, QStringLiteral("link"));
    applicationThumb = RecordFields::text(json, QStringLiteral("thumb"));
    description = RecordFields::text(json, QStringLiteral("description"));
}

VKApplicationList VKApplication::parserFromData(const QByteArray &reply)
{
    return RecordFields::parseReply<VKApplication>(reply, QStringLiteral("application"));
}

void VKApplication::getAppListWithSuccess(RecordsCallback<VKApplication> success, VKAPIClient::Failure failure,
                                          QObject *context)
{
    VKAPIClient::sharedAPIClient().getAppListWithSuccess(
        parsedReply(std::move(success), &VKApplication::parserFromData), std::move(failure), context);
}
