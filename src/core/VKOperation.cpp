/*
 * Turns the open API's records of promoted topics into VKOperation values, and archives and
 * restores them. The two field tables below pair each member with its keys. The JSON constructor,
 * encode and decode all pass the same tables, so an entry added there is read, archived and
 * restored together. The two request methods give the shared API client a callback that parses the
 * answer's "operations" list. firstGuide resolves the first stored id against the guide catalogue,
 * through guideId's 32-bit range check.
 */
#include "core/VKOperation.h"

#include "core/CoreLogging.h"
#include "core/RecordFields.h"
#include "core/VKGuideData.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

#include <limits>

using platform::foundation::JsonValue;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using namespace Qt::StringLiterals;

namespace {

// The member of an answer that holds the list of records.
constexpr QLatin1StringView kListMember("operations");

// Pairs each text member with two names: one spelled like the member, one matching the API's JSON
// member. readJson, encodeFields and decodeFields all receive this table.
const RecordFields::TextField<VKOperation> textFields[] = {
    {u"operationTitle"_s, "title"_L1, &VKOperation::operationTitle},
    {u"operationContent"_s, "content"_L1, &VKOperation::operationContent},
    {u"operationUrl"_s, "url"_L1, &VKOperation::operationUrl},
    {u"operationPic"_s, "pic"_L1, &VKOperation::operationPic},
    {u"operationBigPic"_s, "big_pic"_L1, &VKOperation::operationBigPic},
};

// The JSON name is left empty. The constructor sets openType itself from "open_type" after
// readJson, so the table's pass is overridden there, while encode and decode still carry openType
// through this table.
const RecordFields::IntegerField<VKOperation> numberFields[] = {
    {u"openType"_s, {}, &VKOperation::openType},
};

// operationIds is a list and fits neither table, so it is archived on its own under this key.
const QString idsKey = QStringLiteral("operationIds");

} // namespace

VKOperation::VKOperation(const JsonValue &attribute)
{
    const JsonValue json = RecordFields::unwrapped(attribute, "operation"_L1);
    RecordFields::readJson(*this, json, textFields, numberFields);
    openType = RecordFields::integer32(json, "open_type"_L1);
    // The ids are read last; a record without "ids" leaves the list empty.
    operationIds = RecordFields::splitIds(json, "ids"_L1);
}

VKOperationList VKOperation::parseFromeData(const QByteArray &reply)
{
    return RecordFields::parseReply<VKOperation>(reply, kListMember);
}

void VKOperation::getOperationWithCount(unsigned count, RecordsCallback<VKOperation> success,
                                        VKAPIClient::Failure failure, QObject *context)
{
    // success is wrapped so that it receives the records parsed from the answer's "operations"
    // list; failure and context pass through unchanged.
    VKAPIClient::sharedAPIClient().getOperationWithCount(
        count, parsedReply<VKOperation>(std::move(success), kListMember), std::move(failure), context);
}

void VKOperation::getPushExtendInfoWithId(unsigned id, RecordsCallback<VKOperation> success,
                                          VKAPIClient::Failure failure, QObject *context)
{
    VKAPIClient::sharedAPIClient().getPushExtendInfoWithId(
        id, parsedReply<VKOperation>(std::move(success), kListMember), std::move(failure), context);
}

std::optional<qint32> VKOperation::guideId(const QString &id)
{
    const qint64 value = platform::foundation::intValue(id);
    // Example: "4294967297" parses to 4294967297, above 2147483647, so the result is none rather
    // than a truncated 1.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

std::shared_ptr<VKGuide> VKOperation::firstGuide() const
{
    // An empty list yields none without calling guideId.
    const std::optional<qint32> id = operationIds.isEmpty() ? std::nullopt : guideId(operationIds.first());
    auto guide = id ? VKGuideData::sharedInstance().getGuideById(*id) : nullptr;
    // The warning covers all three null cases: no id, an id out of range, or a guide missing from
    // the catalogue.
    if (!guide)
        qCWarning(lcCore, "a topic names no catalogue guide");
    return guide;
}

std::shared_ptr<VKOperation> VKOperation::copy() const
{
    // Copy-constructs a new, separately owned record, operationIds included.
    return std::make_shared<VKOperation>(*this);
}

QString VKOperation::className() const
{
    return QStringLiteral("VKOperation");
}

void VKOperation::encode(KeyedArchiver &archiver) const
{
    RecordFields::encodeFields(*this, archiver, textFields, numberFields);
    // Written after the table fields; decode reads them back in the same order.
    RecordFields::encodeTextList(archiver, operationIds, idsKey);
}

void VKOperation::decode(KeyedUnarchiver &unarchiver)
{
    RecordFields::decodeFields(*this, unarchiver, textFields, numberFields);
    // The decoded list replaces operationIds as a whole.
    operationIds = RecordFields::decodeTextList(unarchiver, idsKey);
}
