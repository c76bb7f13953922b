#include "core/VKGuide.h"

#include "core/DataManager.h"
#include "core/RecordFields.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

#include <QDebug>

using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;

namespace {

const QString catalogueArchive = QStringLiteral("VKguide_all");

const RecordFields::TextField<VKGuide> textFields[] = {
    {"guideName", "name", &VKGuide::guideName},
    {"guideNameEn", "enname", &VKGuide::guideNameEn},
    {"guideNamePy", "pinyin", &VKGuide::guideNamePy},
    {"guideCategoryTitle", "category_title", &VKGuide::guideCategoryTitle},
    {"guideCountryName", "country_name_cn", &VKGuide::guideCountryName},
    {"guideCountryNameEn", "country_name_en", &VKGuide::guideCountryNameEn},
    {"guideCountryNamePy", "country_name_py", &VKGuide::guideCountryNamePy},
    {"guideCoverImage", "cover", &VKGuide::guideCoverImage},
    {"guideBigCoverImage", "big_cover", &VKGuide::guideBigCoverImage},
    {"guideBriefInfo", "briefinfo", &VKGuide::guideBriefInfo},
    {"guideFilePath", "file", &VKGuide::guideFilePath},
    {"guideCatalog", "catalog", &VKGuide::guideCatalog},
    {"guideType", "type", &VKGuide::guideType},
    {"authorName", "author_name", &VKGuide::authorName},
    {"authorIcon", "author_icon", &VKGuide::authorIcon},
    {"authorIntroduction", "author_intro", &VKGuide::authorIntroduction},
    {"guideUpdateLog", "update_log", &VKGuide::guideUpdateLog},
    {"zipFilePath", nullptr, &VKGuide::zipFilePath},
};

const RecordFields::IntegerField<VKGuide> numberFields[] = {
    {"guideId", nullptr, &VKGuide::guideId},
    {"guideCategoryId", "category_id", &VKGuide::guideCategoryId},
    {"guideCountryId", "country_id", &VKGuide::guideCountryId},
    {"guidePageCount", "pages", &VKGuide::guidePageCount},
    {"guideSize", nullptr, &VKGuide::guideSize},
    {"guideCreateTime", "create_time", &VKGuide::guideCreateTime},
    {"guideUpdateTime", "update_time", &VKGuide::guideUpdateTime},
    {"guideDownloadCount", "download", &VKGuide::guideDownloadCount},
    {"guideCoverUpdateTime", "cover_updatetime", &VKGuide::guideCoverUpdateTime},
    {"authorId", "author_id", &VKGuide::authorId},
};

} // namespace

VKGuide::VKGuide(const QVariantMap &attribute)
{
    const QVariantMap json = RecordFields::unwrapped(attribute, QStringLiteral("guide"));
    RecordFields::readJson(*this, json, textFields, numberFields);
    guideId = platform::foundation::intValue(json.value(QStringLiteral("id")));
    guideSize = RecordFields::realOrAbsent(json, QStringLiteral("size"));
    if (!guideUpdateTime.isValid())
        qDebug() << "update_time Null";
    otherGuideArray = RecordFields::splitIds(json, QStringLiteral("other_guide_ids"));
    const QVariant padGuide = json.value(QStringLiteral("pad_guide"));
    if (padGuide.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap pad = padGuide.toMap();
        zipFilePath = RecordFields::text(pad, QStringLiteral("file"));
        const QVariant padTime = pad.value(QStringLiteral("update_time"));
        if (RecordFields::isNumberOrText(padTime))
            padUpdateTime = padTime;
    }
}

VKGuideList VKGuide::parseFromeData(const QByteArray &reply)
{
    return RecordFields::parseReply<VKGuide>(reply, QStringLiteral("guide"));
}

VKGuideList VKGuide::getGuideListFromCatche()
{
    return listFromArchive(catalogueArchive);
}

void VKGuide::saveDataToCatche(const VKGuideList &guides)
{
    archiveList(guides, catalogueArchive);
}

VKGuideList VKGuide::listFromArchive(const QString &name)
{
    const QVariant graph =
        DataManager::sharedManager().unarchiveDataFromCache(name, KeyedUnarchiver::classesOf<VKGuide>());
    return KeyedUnarchiver::records<VKGuide>(graph);
}

void VKGuide::archiveList(const VKGuideList &guides, const QString &name)
{
    DataManager::sharedManager().archiveData(KeyedArchiver::objects(guides), name);
}

void VKGuide::getAllGuideListWithCatoryId(int catoryId, bool mobileGuide, int orderType, int modified,
                                          RecordsCallback<VKGuide> success, VKAPIClient::Failure failure,
                                          QObject *context)
{
    VKAPIClient::sharedAPIClient().getAllGuideListWithCatoryId(
        catoryId, mobileGuide, orderType, modified, parsedReply(std::move(success), &VKGuide::parseFromeData),
        std::move(failure), context);
}

std::shared_ptr<VKGuide> VKGuide::copy() const
{
    auto copied = std::make_shared<VKGuide>(*this);
    copied->deleteMode = false;
    return copied;
}

QString VKGuide::coverUrl(const QString &base, const char *size) const
{
    const QVariant baseValue = base.isNull() ? QVariant() : QVariant(base);
    return QStringLiteral("%1/%2.jpg?cover_updatetime=%3")
        .arg(platform::foundation::description(baseValue), QLatin1String(size),
             platform::foundation::description(guideCoverUpdateTime));
}

QString VKGuide::tileCoverUrl() const
{
    return coverUrl(guideCoverImage, "260_390");
}

QString VKGuide::detailCoverUrl() const
{
    return coverUrl(guideCoverImage, "800_533");
}

QString VKGuide::readerCoverUrl() const
{
    return coverUrl(guideBigCoverImage, "670_420");
}

QString VKGuide::readerFullCoverUrl() const
{
    return coverUrl(guideBigCoverImage, "2048_1536");
}

QString VKGuide::downloadFullCoverUrl() const
{
    return coverUrl(guideCoverImage, "2048_1536");
}

QString VKGuide::className() const
{
    return QStringLiteral("VKGuide");
}

void VKGuide::encode(KeyedArchiver &archiver) const
{
    RecordFields::encodeFields(*this, archiver, textFields, numberFields);
    archiver.encodeInt(state, QStringLiteral("guideState"));
    RecordFields::encodeTextList(archiver, otherGuideArray, QStringLiteral("otherGuideArray"));
    archiver.encodeObject(padUpdateTime, QStringLiteral("padUpdateTime"));
}

void VKGuide::decode(KeyedUnarchiver &unarchiver)
{
    RecordFields::decodeFields(*this, unarchiver, textFields, numberFields);
    state = qint32(unarchiver.decodeInt(QStringLiteral("guideState")));
    otherGuideArray = RecordFields::decodeTextList(unarchiver, QStringLiteral("otherGuideArray"));
    const QVariant padTime = unarchiver.decodeObject(QStringLiteral("padUpdateTime"));
    if (RecordFields::isNumberOrText(padTime))
        padUpdateTime = padTime;
    deleteMode = false;
}
