/*
 * Keeps the sidebar's category list: the archived or server categories, framed by four built-in
 * entries. The constructor fills the list from the archive; getGuideCategoryListWithSuccess
 * returns it at once and, unless a refresh succeeded within the last 101 seconds, asks the server.
 * On an answer, the server list replaces the categories and is archived. On failure, the list is
 * rebuilt from the archive. In both cases success gets the new list. Only successful refreshes
 * move the timestamp "lastUpdateTime_Category".
 */
#include "core/VKGuideCategoryData.h"

#include "core/CoreLogging.h"
#include "core/UpdateStamp.h"
#include "platform/foundation/Clock.h"

#include <QDebug>

namespace {

constexpr qint64 kWindowSeconds = 101;

const UpdateStamp &lastUpdate()
{
    static const UpdateStamp stamp(QStringLiteral("lastUpdateTime_Category"));
    return stamp;
}

std::shared_ptr<VKGuideCategory> builtIn(qint64 id, const QString &name, const QString &nameEn)
{
    auto category = std::make_shared<VKGuideCategory>();
    category->categoryId = id;
    category->categoryName = name;
    category->categoryNameEn = nameEn;
    return category;
}

} // namespace

VKGuideCategoryData &VKGuideCategoryData::sharedInstance()
{
    // The callbacks below capture this, which the static instance keeps valid for the program's
    // run.
    static VKGuideCategoryData data;
    return data;
}

VKGuideCategoryData::VKGuideCategoryData()
{
    loadDataFromCatche();
    // With nothing archived, the stamp is cleared, so the window is closed and the first call asks
    // the server.
    if (allGuideCategroryArray_.isEmpty())
        lastUpdate().setNever();
    addExtraItems();
}

VKGuideCategoryList VKGuideCategoryData::getGuideCategoryListWithSuccess(Success success, Failure failure)
{
    if (windowIsOpen())
        return allGuideCategroryArray_;

    VKGuideCategory::getGuideCategoryListMobile(
        false,
        [this, success](const VKGuideCategoryList &categories) {
            fillWith(categories);
            // Only the server's categories are archived; the built-ins are added again each time
            // the list is filled.
            saveDataToCache(categories);
            lastUpdate().setNow();
            success(allGuideCategroryArray_);
        },
        [this, success, failure](const VKAPIError &error) {
            qCDebug(lcCore).noquote() << QStringLiteral("获取网络数据失败") << error.domain << error.code;
            // The archive, not the list before the request, becomes the list; success still gets
            // it, then failure gets the error.
            fillWith(VKGuideCategory::getGuideCategoryListFromCatche());
            success(allGuideCategroryArray_);
            if (failure)
                failure(error);
        });
    return allGuideCategroryArray_;
}

void VKGuideCategoryData::addExtraItems()
{
    // Gives the order 10000, the server's categories, then 10001, 10002 and 10003.
    allGuideCategroryArray_.prepend(builtIn(kNewestCategoryId, QStringLiteral("推荐途笺"), QStringLiteral("new")));
    allGuideCategroryArray_.append(
        builtIn(kDownloadedCategoryId, QStringLiteral("已下载途笺"), QStringLiteral("Download")));
    allGuideCategroryArray_.append(
        builtIn(kBookmarkCategoryId, QStringLiteral("我的书签"), QStringLiteral("Bookmark")));
    allGuideCategroryArray_.append(builtIn(kMoreCategoryId, QStringLiteral("更多内容"), QStringLiteral("More Info")));
}

void VKGuideCategoryData::loadDataFromCatche()
{
    // Appends to whatever the list already holds; the constructor calls it on an empty list.
    allGuideCategroryArray_.append(VKGuideCategory::getGuideCategoryListFromCatche());
}

void VKGuideCategoryData::saveDataToCache(const VKGuideCategoryList &categories) const
{
    VKGuideCategory::saveDataToCatche(categories);
}

// Open while the last successful refresh is less than the window's whole
// seconds away, either way (a clock set back counts as well).
bool VKGuideCategoryData::windowIsOpen() const
{
    const auto last = lastUpdate().msSinceEpoch();
    if (!last)
        return false;
    // The difference is cut to whole seconds. For example, a refresh at 1000000 ms and now 1100999
    // ms give 100 s, so the window is open. At 1101000 ms it gives 101 s, so the window is closed.
    const qint64 seconds = (platform::foundation::Clock::nowMs() - *last) / 1000;
    return std::abs(seconds) < kWindowSeconds;
}

void VKGuideCategoryData::fillWith(const VKGuideCategoryList &serverCategories)
{
    allGuideCategroryArray_ = serverCategories;
    addExtraItems();
}
