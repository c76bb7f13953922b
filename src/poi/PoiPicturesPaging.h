#pragma once

#include "platform/foundation/PagingGuard.h"
#include "poi/GetPoiPhotoImages.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>
#include <utility>

// The photo browser's paging, apart from its views: which photo the large
// area rests on, which thumbnail is highlighted, the title, which large photos
// have views, where the thumbnail strip goes, the edge messages and when to ask
// for the next page of photos. A photo already held is not taken again, and a
// page that adds none ends the paging, whatever the POI's total says.
class PoiPicturesPaging {
public:
    // The large area's width (one photo) and height.
    static constexpr int kPageWidth = 768;
    static constexpr int kPageHeight = 760;

    // What a swipe's end or a thumbnail tap changes in the views.
    struct Turn {
        // The photos whose large views are built, in place of every earlier one.
        QList<int> largeViews;
        // The thumbnail that loses its highlight to selected().
        int unselected = 0;
        std::optional<double> stripOffset;
        // Where the large area moves at once (a tap).
        std::optional<double> areaOffset;
        // Ask for the photos after the last one loaded.
        bool askNextPage = false;
    };

    // total: the POI's photo count as its details claim it.
    explicit PoiPicturesPaging(int total);

    // A page arrived: answers its photos to append, those not held yet. A later
    // page starts with the last photo already held, which is left out.
    QList<GetPoiPhotoImages::Photo> pageArrived(const QList<GetPoiPhotoImages::Photo> &page);
    // After the first page arrived: the large photos that get views (0 and 1,
    // those that exist); empty after a later page, whose views stay.
    QList<int> initialLargeViews() const;

    // requestInFlight: a page request is running; no second one is asked for.
    Turn swipeEnded(double offsetX, bool requestInFlight);
    Turn thumbnailTapped(int index);
    // The message for the large area's offset while it scrolls, once per swipe:
    // empty when none is due.
    QString scrolled(double offsetX);

    int count() const { return count_; }
    int total() const { return total_; }
    int page() const { return page_; }
    int selected() const { return selected_; }
    // "position/total" over the photos held: the claimed total only while
    // more may come, it is above them and the title holds it
    // (ShownCount::kTitleMost); empty while none are held.
    QString title() const;
    double largeContentWidth() const { return double(kPageWidth) * count_; }
    double stripContentWidth() const;
    static QRect largeFrame(int photo);
    static QRect thumbnailFrame(int photo);
    // The photos whose thumbnails reach into the strip's content from left to
    // right: the first and one past the last, not bounded by the count.
    static std::pair<int, int> thumbnailsAcross(double left, double right);

private:
    int clampedToPhotos(int index) const;
    // The photos that get large views around the one shown; none without photos.
    QList<int> viewsAround(int photo, bool withNext) const;

    int total_;
    int count_ = 0;
    // Any page may be short: the loader drops photos without an address.
    platform::foundation::PagingGuard guard_{0};
    int page_ = 0;
    int currentPage_ = 0;
    int selected_ = 0;
    int titlePosition_ = 0;
    bool showToast_ = false;
};
