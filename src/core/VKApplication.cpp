/*
 * Builds records of the maker's other applications from open-API JSON and fetches their list. The
 * constructor reads one record, unwrapping an "application" wrapper. parserFromData and the
 * request both read lists through RecordFields under the "application" list member.
 */
#include "core/VKApplication.h"

#include "core/RecordFields.h"

using platform::foundation::JsonValue;
using namespace Qt::StringLiterals;

namespace {

// The member of an answer that holds the list of records.
constexpr QLatin1StringView kListMember("application");

} // namespace

VKApplication::VKApplication(const JsonValue &attribute)
{
    const JsonValue json = RecordFields::unwrapped(attribute, "application"_L1);
    applicationTitle = RecordFields::text(json, "title"_L1);
    externalAppLink = RecordFields::text(json, "link"_L1);
    applicationThumb = RecordFields::text(json, "thumb"_L1);
    description = RecordFields::text(json, "description"_L1);
}

VKApplicationList VKApplication::parserFromData(const QByteArray &reply)
{
    return RecordFields::parseReply<VKApplication>(reply, kListMember);
}

void VKApplication::getAppListWithSuccess(RecordsCallback<VKApplication> success, VKAPIClient::Failure failure,
                                          QObject *context)
{
    // parsedReply turns the records callback into the client's Answered, so the caller gets parsed
    // records rather than the answer's bytes.
    VKAPIClient::sharedAPIClient().getAppListWithSuccess(parsedReply<VKApplication>(std::move(success), kListMember),
                                                         std::move(failure), context);
}
