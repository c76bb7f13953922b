/*
 * Reads guide records from open-API JSON, keeps lists of them in keyed archives and builds their
 * cover image addresses. The two field tables drive every direction: each entry pairs an archive
 * key and a JSON member with a VKGuide field, and RecordFields uses them to read JSON, encode and
 * decode. The id, the other guide ids and the pad fields are handled by hand around the tables.
 * The tables' entries with no JSON member, zipFilePath and guideSize, also get their values by
 * hand in the constructor. The catalogue lives under "VKguide_all" and is written either at once
 * or later through DataManager.
 */
#include "core/VKGuide.h"

#include "core/CoreLogging.h"
#include "core/DataManager.h"
#include "core/GuideArchiveSnapshot.h"
#include "core/RecordFields.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

#include <QDebug>

#include <span>

using platform::foundation::JsonValue;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using namespace Qt::StringLiterals;

namespace {

// The member of an answer that holds the list of records.
constexpr QLatin1StringView kListMember("guide");

const QString catalogueArchive = QStringLiteral("VKguide_all");

// An answer without a usable guide must not become a guide 0 in the catalogue.
bool hasPositiveId(const VKGuide &guide)
{
    // parseFromeData and the catalogue request both filter with this, so a record whose id is 0 or
    // less is dropped.
    return guide.guideId.value() > 0;
}

// Order matters: encode writes these keys in this order, ahead of guideId and the number fields.
const RecordFields::TextField<VKGuide> textFields[] = {
    {u"guideName"_s, "name"_L1, &VKGuide::guideName},
    {u"guideNameEn"_s, "enname"_L1, &VKGuide::guideNameEn},
    {u"guideNamePy"_s, "pinyin"_L1, &VKGuide::guideNamePy},
    {u"guideCategoryTitle"_s, "category_title"_L1, &VKGuide::guideCategoryTitle},
    {u"guideCountryName"_s, "country_name_cn"_L1, &VKGuide::guideCountryName},
    {u"guideCountryNameEn"_s, "country_name_en"_L1, &VKGuide::guideCountryNameEn},
    {u"guideCountryNamePy"_s, "country_name_py"_L1, &VKGuide::guideCountryNamePy},
    {u"guideCoverImage"_s, "cover"_L1, &VKGuide::guideCoverImage},
    {u"guideBigCoverImage"_s, "big_cover"_L1, &VKGuide::guideBigCoverImage},
    {u"guideBriefInfo"_s, "briefinfo"_L1, &VKGuide::guideBriefInfo},
    {u"guideFilePath"_s, "file"_L1, &VKGuide::guideFilePath},
    {u"guideCatalog"_s, "catalog"_L1, &VKGuide::guideCatalog},
    {u"guideType"_s, "type"_L1, &VKGuide::guideType},
    {u"authorName"_s, "author_name"_L1, &VKGuide::authorName},
    {u"authorIcon"_s, "author_icon"_L1, &VKGuide::authorIcon},
    {u"authorIntroduction"_s, "author_intro"_L1, &VKGuide::authorIntroduction},
    {u"guideUpdateLog"_s, "update_log"_L1, &VKGuide::guideUpdateLog},
    {u"zipFilePath"_s, {}, &VKGuide::zipFilePath},
};

// Encoded after guideId; guideSize's value from JSON is set afterwards with realOrAbsent, since
// its entry names no member.
const RecordFields::IntegerField<VKGuide> numberFields[] = {
    {u"guideCategoryId"_s, "category_id"_L1, &VKGuide::guideCategoryId},
    {u"guideCountryId"_s, "country_id"_L1, &VKGuide::guideCountryId},
    {u"guidePageCount"_s, "pages"_L1, &VKGuide::guidePageCount},
    {u"guideSize"_s, {}, &VKGuide::guideSize},
    {u"guideCreateTime"_s, "create_time"_L1, &VKGuide::guideCreateTime},
    {u"guideUpdateTime"_s, "update_time"_L1, &VKGuide::guideUpdateTime},
    {u"guideDownloadCount"_s, "download"_L1, &VKGuide::guideDownloadCount},
    {u"guideCoverUpdateTime"_s, "cover_updatetime"_L1, &VKGuide::guideCoverUpdateTime},
    {u"authorId"_s, "author_id"_L1, &VKGuide::authorId},
};

const QString idKey = u"guideId"_s;

} // namespace

VKGuide::VKGuide(const JsonValue &attribute)
{
    const JsonValue json = RecordFields::unwrapped(attribute, "guide"_L1);
    RecordFields::readJson(*this, json, textFields, numberFields);
    // The id is not in the tables and is read on its own.
    guideId = RecordFields::integer(json, "id"_L1);
    guideSize = RecordFields::realOrAbsent(json, "size"_L1);
    // A missing update time is only logged; the record is still built and kept.
    if (!guideUpdateTime.isValid())
        qCDebug(lcCore) << "update_time Null";
    otherGuideArray = RecordFields::splitIds(json, "other_guide_ids"_L1);
    const JsonValue pad = json.member("pad_guide"_L1);
    // Only an object pad_guide sets the zip path and the pad update time; otherwise both are left
    // as the lines above set them.
    if (pad.isObject()) {
        zipFilePath = RecordFields::text(pad, "file"_L1);
        // The scalar is kept as it came, number or text; decode accepts either kind back.
        padUpdateTime = pad.member("update_time"_L1).toScalar();
    }
}

VKGuideList VKGuide::parseFromeData(const QByteArray &reply)
{
    return RecordFields::parseReply<VKGuide>(reply, kListMember, hasPositiveId);
}

VKGuideList VKGuide::getGuideListFromCatche()
{
    return listFromArchive(catalogueArchive);
}

VKGuideList VKGuide::getGuideListFromCatche(qsizetype count,
                                            const std::function<void(const VKGuideList &)> &firstGuides)
{
    return DataManager::sharedManager().unarchiveRecords<VKGuide>(catalogueArchive, count, firstGuides);
}

void VKGuide::saveDataToCatche(const VKGuideList &guides)
{
    archiveList(guides, catalogueArchive);
}

void VKGuide::saveDataToCatcheLater(const VKGuideList &guides)
{
    // The lambda captures a GuideArchiveSnapshot made from the guides at call time, and the graph
    // it returns is what gets archived.
    DataManager::sharedManager().archiveLater([snapshot = GuideArchiveSnapshot(guides)] { return snapshot.graph(); },
                                              catalogueArchive);
}

VKGuideList VKGuide::listFromArchive(const QString &name)
{
    return DataManager::sharedManager().unarchiveRecords<VKGuide>(name);
}

void VKGuide::archiveList(const VKGuideList &guides, const QString &name)
{
    DataManager::sharedManager().archiveRecords(guides, name);
}

void VKGuide::getAllGuideListWithCatoryId(int catoryId, bool mobileGuide, int orderType, int modified,
                                          RecordsCallback<VKGuide> success, VKAPIClient::Failure failure,
                                          QObject *context)
{
    VKAPIClient::sharedAPIClient().getAllGuideListWithCatoryId(
        catoryId, mobileGuide, orderType, modified,
        parsedReply<VKGuide>(std::move(success), kListMember, hasPositiveId), std::move(failure), context);
}

std::shared_ptr<VKGuide> VKGuide::copy() const
{
    // Copies every field, then clears deleteMode, so a copy never starts in delete mode.
    auto copied = std::make_shared<VKGuide>(*this);
    copied->deleteMode = false;
    return copied;
}

QString VKGuide::coverUrl(const QString &base, const char *size) const
{
    // A null cover is passed as an invalid QVariant rather than as text.
    const QVariant baseValue = base.isNull() ? QVariant() : QVariant(base);
    // The address has the form "<base>/<size>.jpg?cover_updatetime=<time>", with base and time as
    // description writes them; for example, "260_390" fills the size.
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
    // Archives the record's own state; the other overload lets a caller write a different state
    // without changing the record.
    encode(archiver, state);
}

void VKGuide::encode(KeyedArchiver &archiver, qint32 withState) const
{
    // The id keeps its place between the texts and the numbers, so archives keep their bytes.
    RecordFields::encodeFields(*this, archiver, textFields, std::span<const RecordFields::IntegerField<VKGuide>>());
    RecordFields::encodeNumber(archiver, guideId.toVariant(), idKey);
    RecordFields::encodeFields(*this, archiver, std::span<const RecordFields::TextField<VKGuide>>(), numberFields);
    archiver.encodeInt(withState, QStringLiteral("guideState"));
    RecordFields::encodeTextList(archiver, otherGuideArray, QStringLiteral("otherGuideArray"));
    archiver.encodeObject(padUpdateTime, QStringLiteral("padUpdateTime"));
}

void VKGuide::decode(KeyedUnarchiver &unarchiver)
{
    RecordFields::decodeFields(*this, unarchiver, textFields, numberFields);
    // The id is read by key, so its place in the archive, kept only for encoding, does not matter
    // when decoding.
    guideId = GuideId::fromArchived(unarchiver.decodeObject(idKey));
    state = qint32(unarchiver.decodeInt(QStringLiteral("guideState")));
    otherGuideArray = RecordFields::decodeTextList(unarchiver, QStringLiteral("otherGuideArray"));
    const QVariant padTime = unarchiver.decodeObject(QStringLiteral("padUpdateTime"));
    // A pad time that is neither number nor text, a missing key included, leaves padUpdateTime as
    // it was.
    if (RecordFields::isNumberOrText(padTime))
        padUpdateTime = padTime;
    // Decoded records never start in delete mode, whatever the object held before.
    deleteMode = false;
}
