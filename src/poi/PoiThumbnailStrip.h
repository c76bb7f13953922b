#pragma once

#include "platform/ui/ScrollView.h"
#include "poi/GetPoiPhotoImages.h"

#include <QHash>
#include <QList>

namespace platform::ui {
class RoundedImageLabel;
}

// The photo browser's strip of thumbnails, each a photo's large picture over
// the placeholder, decoded to fit the thumbnail and drawn whole in it, the selected one with the highlight border. Only
// the photos in sight and one on each side have views: the strip rebinds them to other photos as it scrolls, so its
// views and their pictures stay a handful whatever the count.
class PoiThumbnailStrip : public platform::ui::ScrollView {
    Q_OBJECT
public:
    explicit PoiThumbnailStrip(QWidget *parent = nullptr);

    // Every photo loaded so far, in order; the content size is the owner's to set.
    void setPhotos(const QList<GetPoiPhotoImages::Photo> &photos);
    void setSelected(int photo);
    // The photo whose thumbnail lies under a content point, or -1.
    int photoAt(const QPointF &contentPoint) const;

protected:
    void contentOffsetChanged() override;

private:
    // Gives the photos near the visible part views, taking them from the photos out of it.
    void layoutThumbnails();
    // Takes the views of the photos outside first to end (one past the last) to the spares.
    void releaseOutside(int first, int end);
    void bind(platform::ui::RoundedImageLabel *thumbnail, int photo);
    platform::ui::RoundedImageLabel *freeThumbnail();
    void highlight(int photo, bool highlighted);

    QList<GetPoiPhotoImages::Photo> photos_;
    int selected_ = 0;
    // The views by the photo they show, and those showing none.
    QHash<int, platform::ui::RoundedImageLabel *> bound_;
    QList<platform::ui::RoundedImageLabel *> spare_;
};
