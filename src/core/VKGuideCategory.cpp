#include "core/VKGuideCategory.h"

#include "core/DataManager.h"
#include "core/RecordFields.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using platform::foundation::intValue;

namespace {

const QString categoryArchive = QStringLiteral("VKguide_category");

const RecordFields::TextField<VKGuideCategory> textFields[] = {
    {"categoryName", "catename", &VKGuideCategory::categoryName},
    {"categoryNameEn", "catename_en", &VKGuideCategory::categoryNameEn},
    {"categoryNamePy", "catename_py", &VKGuideCategory::categoryNamePy},
    {"categoryImage", "image", &VKGuideCategory::categoryImage},
};

const RecordFields::IntegerField<VKGuideCategory> numberFields[] = {
    {"categoryId", nullptr, &VKGuideCategory::categoryId},
    {"guideCount", "infocount", &VKGuideCategory::guideCount},
    {"mobileGuideCount", nullptr, &VKGuideCategory::mobileGuideCount},
};

} // namespace

VKGuideCategory::VKGuideCategory(const QVariantMap &attribute)
{
    const QVariantMap json = RecordFields::unwrapped(attribute, QStringLiteral("category"));
    RecordFields::readJson(*this, json, textFields, numberFields);
    categoryId = intValue(json.value(QStringLiteral("id")));
    mobileGuideCount = intValue(json.value(QStringLiteral("mobile_guide_count")));
}

VKGuideCategoryList VKGuideCategory::parserFromData(const QByteArray &reply)
{
    return RecordFields::parseReply<VKGuideCategory>(reply, QStringLiteral("category"));
}

VKGuideCategoryList VKGuideCategory::getGuideCategoryListFromCatche()
{
    const QVariant graph = DataManager::sharedManager().unarchiveDataFromCache(
        categoryArchive, KeyedUnarchiver::classesOf<VKGuideCategory>());
    return KeyedUnarchiver::records<VKGuideCategory>(graph);
}

void VKGuideCategory::saveDataToCatche(const VKGuideCategoryList &categories)
{
    DataManager::sharedManager().archiveData(KeyedArchiver::objects(categories), categoryArchive);
}

void VKGuideCategory::getGuideCategoryListMobile(bool mobile, RecordsCallback<VKGuideCategory> successBlock,
                                                 VKAPIClient::Failure failureBlock, QObject *context)
{
    VKAPIClient::sharedAPIClient().getGuideCategoryListMobile(
        mobile, parsedReply(std::move(successBlock), &VKGuideCategory::parserFromData), std::move(failureBlock),
        context);
}

QString VKGuideCategory::className() const
{
    return QStringLiteral("VKGuideCategory");
}

void VKGuideCategory::encode(KeyedArchiver &archiver) const
{
    RecordFields::encodeFields(*this, archiver, textFields, numberFields);
}

void VKGuideCategory::decode(KeyedUnarchiver &unarchiver)
{
    RecordFields::decodeFields(*this, unarchiver, textFields, numberFields);
}
