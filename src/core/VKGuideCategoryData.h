#pragma once

#include "core/VKAPIError.h"
#include "core/VKGuideCategory.h"

#include <functional>

// The categories of the home screen's sidebar: the server's categories,
// kept in "VKguide_category", framed by four built-in entries (10000 first;
// 10001, 10002, 10003 last). Refreshed from the open API at most once per
// 101-second window after a successful refresh.
class VKGuideCategoryData {
public:
    using Success = std::function<void(const VKGuideCategoryList &categories)>;
    using Failure = std::function<void(const VKAPIError &error)>;

    static constexpr qint64 kNewestCategoryId = 10000;
    static constexpr qint64 kDownloadedCategoryId = 10001;
    static constexpr qint64 kBookmarkCategoryId = 10002;
    static constexpr qint64 kMoreCategoryId = 10003;

    static VKGuideCategoryData &sharedInstance();
    // The program uses the shared instance; a new one starts from the archive.
    VKGuideCategoryData();

    // The list now; unless the window is open, a refresh follows, after which
    // success gets the list (also when the refresh failed, before failure
    // gets the error). success is required; failure may be empty.
    VKGuideCategoryList getGuideCategoryListWithSuccess(Success success, Failure failure);

    void addExtraItems();
    // Appends the archived categories.
    void loadDataFromCatche();
    void saveDataToCache(const VKGuideCategoryList &categories) const;

private:
    bool windowIsOpen() const;
    void fillWith(const VKGuideCategoryList &serverCategories);

    VKGuideCategoryList allGuideCategroryArray_;
};
