#include "core/DataAdapter.h"

#include "core/CustomGridUtil.h"
#include "core/RecordFields.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "platform/foundation/Value.h"

#include <QHash>

using platform::foundation::doubleValue;
using platform::foundation::intValue;

namespace {

// The guide the older edition filed entries without an id under.
constexpr qint64 kDefaultLegacyGuideId = 31;

qint32 legacyState(const QVariantMap &entry)
{
    static const QHash<QString, qint32> states{
        {QStringLiteral("BEGIN"), GuideDownloadStateDownloading},
        {QStringLiteral("END"), GuideDownloadStateDownloaded},
        {QStringLiteral("PAUSE"), GuideDownloadStatePaused},
        {QStringLiteral("BEINGDOWN"), GuideDownloadStateTileDownloading},
        {QStringLiteral("LOADING"), GuideDownloadStateWaiting},
    };
    return states.value(RecordFields::text(entry, QStringLiteral("STATUS")), GuideDownloadStateNone);
}

// The folder of a legacy cover address: the text before its last "/", so
// the "//" after the scheme stays. Only guide 31's addresses keep their query.
QString coverFolder(const QVariantMap &entry, const QString &key, bool keepQuery)
{
    QString address = RecordFields::text(entry, key);
    if (!keepQuery)
        address = address.section(u'?', 0, 0);
    return address.left(address.lastIndexOf(u'/'));
}

std::shared_ptr<VKGuide> guideFromEntry(qint64 id, const QVariantMap &entry)
{
    auto guide = std::make_shared<VKGuide>();
    guide->guideId = id;
    guide->guideName = RecordFields::text(entry, QStringLiteral("name"));
    guide->guideNameEn = RecordFields::text(entry, QStringLiteral("enname"));
    guide->guideNamePy = RecordFields::text(entry, QStringLiteral("pinyin"));
    guide->guideCatalog = RecordFields::text(entry, QStringLiteral("CATLOGLIST"));
    guide->guidePageCount = intValue(entry.value(QStringLiteral("PAGES")));
    guide->guideFilePath = RecordFields::text(entry, QStringLiteral("file"));
    guide->guideSize = doubleValue(entry.value(QStringLiteral("size")));
    guide->guideUpdateTime = intValue(entry.value(QStringLiteral("update_time")));
    const bool keepQuery = id == kDefaultLegacyGuideId;
    guide->guideCoverImage = coverFolder(entry, QStringLiteral("TMPCOVERURL"), keepQuery);
    guide->guideBigCoverImage = coverFolder(entry, QStringLiteral("TMPBIGCOVERURL"), keepQuery);
    return guide;
}

// A catalogue guide comes over as a copy; the entry adds its state and cover version.
std::shared_ptr<VKGuide> migrated(const QVariantMap &entry)
{
    const QString idKey = QStringLiteral("GUIDEID");
    const qint64 id = entry.contains(idKey) ? intValue(entry.value(idKey)) : kDefaultLegacyGuideId;
    const auto known = VKGuideData::sharedInstance().getGuideById(id);
    auto guide = known ? known->copy() : guideFromEntry(id, entry);
    guide->state = legacyState(entry);
    guide->guideCoverUpdateTime = intValue(entry.value(QStringLiteral("cover_updatetime")));
    return guide;
}

} // namespace

void DataAdapter::adapterDownloadData()
{
    VKDownloadData &downloads = VKDownloadData::sharedInstance();
    const auto legacy = CustomGridUtil::sharedInstance().getMutableArray();
    // Without a legacy list there is nothing to move: the downloads the user
    // has stay, even when the defaults that guard this run were lost.
    if (!legacy && !downloads.getDownloadGuideList().isEmpty())
        return;
    VKGuideList guides;
    for (const QVariant &entry : legacy.value_or(QVariantMap())) {
        if (entry.metaType().id() == QMetaType::QVariantMap)
            guides.append(migrated(entry.toMap()));
    }
    downloads.getDownloadGuideList() = guides;
    downloads.writeDownloadInfoToFile();
}
