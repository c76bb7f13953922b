#include "core/VKOperation.h"

#include "core/RecordFields.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

#include <algorithm>
#include <limits>

using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;

namespace {

const RecordFields::TextField<VKOperation> textFields[] = {
    {"operationTitle", "title", &VKOperation::operationTitle},
    {"operationContent", "content", &VKOperation::operationContent},
    {"operationUrl", "url", &VKOperation::operationUrl},
    {"operationPic", "pic", &VKOperation::operationPic},
    {"operationBigPic", "big_pic", &VKOperation::operationBigPic},
};

const RecordFields::IntegerField<VKOperation> numberFields[] = {
    {"openType", nullptr, &VKOperation::openType},
};

const QString idsKey = QStringLiteral("operationIds");

} // namespace

VKOperation::VKOperation(const QVariantMap &attribute)
{
    const QVariantMap json = RecordFields::unwrapped(attribute, QStringLiteral("operation"));
    RecordFields::readJson(*this, json, textFields, numberFields);
    // A 32-bit value; out-of-range text saturates rather than wrapping.
    const qint64 type = platform::foundation::intValue(json.value(QStringLiteral("open_type")));
    openType = int(std::clamp<qint64>(type, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    operationIds = RecordFields::splitIds(json, QStringLiteral("ids"));
}

VKOperationList VKOperation::parseFromeData(const QByteArray &reply)
{
    return RecordFields::parseReply<VKOperation>(reply, QStringLiteral("operations"));
}

void VKOperation::getOperationWithCount(unsigned count, RecordsCallback<VKOperation> success,
                                        VKAPIClient::Failure failure, QObject *context)
{
    VKAPIClient::sharedAPIClient().getOperationWithCount(
        count, parsedReply(std::move(success), &VKOperation::parseFromeData), std::move(failure), context);
}

void VKOperation::getPushExtendInfoWithId(unsigned id, RecordsCallback<VKOperation> success,
                                          VKAPIClient::Failure failure, QObject *context)
{
    VKAPIClient::sharedAPIClient().getPushExtendInfoWithId(
        id, parsedReply(std::move(success), &VKOperation::parseFromeData), std::move(failure), context);
}

std::shared_ptr<VKOperation> VKOperation::copy() const
{
    return std::make_shared<VKOperation>(*this);
}

QString VKOperation::className() const
{
    return QStringLiteral("VKOperation");
}

void VKOperation::encode(KeyedArchiver &archiver) const
{
    RecordFields::encodeFields(*this, archiver, textFields, numberFields);
    RecordFields::encodeTextList(archiver, operationIds, idsKey);
}

void VKOperation::decode(KeyedUnarchiver &unarchiver)
{
    RecordFields::decodeFields(*this, unarchiver, textFields, numberFields);
    operationIds = RecordFields::decodeTextList(unarchiver, idsKey);
}
