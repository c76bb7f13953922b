/*
 * Converts category records between the open API's JSON, the keyed archive and shared records. The
 * two tables below give each field its archive key, its JSON member (empty when none) and its
 * member pointer. Parsing, encoding and decoding all read the same tables, so a field added to
 * them travels every path. Records whose id is not positive are dropped from answers, both parsed
 * ones and those reached through the API client.
 */
#include "core/VKGuideCategory.h"

#include "core/DataManager.h"
#include "core/RecordFields.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

using platform::foundation::JsonValue;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using namespace Qt::StringLiterals;

namespace {

// The member of an answer that holds the list of records.
constexpr QLatin1StringView kListMember("category");

// The archive name read and written by the list's cache methods.
const QString categoryArchive = QStringLiteral("VKguide_category");

// An answer without a usable category must not become a category 0.
bool hasPositiveId(const VKGuideCategory &category)
{
    return platform::foundation::intValue(category.categoryId) > 0;
}

// Each entry is the archive key, then the JSON member, then the field.
const RecordFields::TextField<VKGuideCategory> textFields[] = {
    {u"categoryName"_s, "catename"_L1, &VKGuideCategory::categoryName},
    {u"categoryNameEn"_s, "catename_en"_L1, &VKGuideCategory::categoryNameEn},
    {u"categoryNamePy"_s, "catename_py"_L1, &VKGuideCategory::categoryNamePy},
    {u"categoryImage"_s, "image"_L1, &VKGuideCategory::categoryImage},
};

// categoryId and mobileGuideCount have no JSON member here: the constructor reads them by hand,
// from "id" and "mobile_guide_count".
const RecordFields::IntegerField<VKGuideCategory> numberFields[] = {
    {u"categoryId"_s, {}, &VKGuideCategory::categoryId},
    {u"guideCount"_s, "infocount"_L1, &VKGuideCategory::guideCount},
    {u"mobileGuideCount"_s, {}, &VKGuideCategory::mobileGuideCount},
};

} // namespace

VKGuideCategory::VKGuideCategory(const JsonValue &attribute)
{
    // Accepts both the bare record and one wrapped in a "category" member.
    const JsonValue json = RecordFields::unwrapped(attribute, "category"_L1);
    RecordFields::readJson(*this, json, textFields, numberFields);
    // Set after the table read, so these two JSON names decide the values.
    categoryId = RecordFields::integer(json, "id"_L1);
    mobileGuideCount = RecordFields::integer(json, "mobile_guide_count"_L1);
}

VKGuideCategoryList VKGuideCategory::parserFromData(const QByteArray &reply)
{
    // hasPositiveId filters the parsed records, so an answer without ids yields an empty list
    // rather than a category 0.
    return RecordFields::parseReply<VKGuideCategory>(reply, kListMember, hasPositiveId);
}

VKGuideCategoryList VKGuideCategory::getGuideCategoryListFromCatche()
{
    return DataManager::sharedManager().unarchiveRecords<VKGuideCategory>(categoryArchive);
}

void VKGuideCategory::saveDataToCatche(const VKGuideCategoryList &categories)
{
    DataManager::sharedManager().archiveRecords(categories, categoryArchive);
}

void VKGuideCategory::getGuideCategoryListMobile(bool mobile, RecordsCallback<VKGuideCategory> successBlock,
                                                 VKAPIClient::Failure failureBlock, QObject *context)
{
    // The same filter applies here as in parserFromData.
    VKAPIClient::sharedAPIClient().getGuideCategoryListMobile(
        mobile, parsedReply<VKGuideCategory>(std::move(successBlock), kListMember, hasPositiveId),
        std::move(failureBlock), context);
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
