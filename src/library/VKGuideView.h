#pragma once

#include "library/VKGuideViewDelegate.h"
#include "platform/foundation/WeakDelegate.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class VKGuide;

// The cover tile of one guide: its 130 x 195 cover centred in the tile, with
// the guide's name across the cover's foot. A tap on a guide that is not
// downloading tells the delegate. The download states and their controls
// come with the cover grid.
class VKGuideView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCoverWidth = 130;
    static constexpr int kCoverHeight = 195;

    explicit VKGuideView(const QRect &frame, QWidget *parent = nullptr);

    // Binds and shows a guide; a null guide is ignored.
    void setGuide(std::shared_ptr<VKGuide> guide);
    std::shared_ptr<VKGuide> guide() const { return guide_; }
    void setDelegate(VKGuideViewDelegate *delegate) { delegate_ = delegate; }

private:
    void oneFingerTapToDetailView();

    std::shared_ptr<VKGuide> guide_;
    platform::foundation::WeakDelegate<VKGuideViewDelegate> delegate_;
    QPointer<QLabel> coverImageView_;
    QPointer<QLabel> nameLabel_;
};
