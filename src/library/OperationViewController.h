#pragma once

#include "core/VKGuide.h"
#include "library/DetailViewControllerDelegate.h"
#include "library/VKGuideViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

class VKGuideView;
class VKOperation;

namespace platform::ui {
class ScrollView;
}

// The screen of one promoted topic: a bouncing page of its big picture, title
// and text on a top view that reaches far above the page (a pull-down shows
// it), then the tiles of its guides, four to a row; a tapped tile opens the
// guide's detail panel, whose download the tile runs. Pushed
// on the home screen's navigation stack, or, from a push notification, the
// root of a navigation controller of its own lying in backView on the window.
class OperationViewController : public platform::ui::ViewController,
                                public VKGuideViewDelegate,
                                public DetailViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 44;
    static constexpr int kTilesPerRow = 4;

    explicit OperationViewController(QObject *parent = nullptr);

    // The text's height on the page, at most 400; the tiles and the page's
    // height follow from it.
    static int textHeight(const QString &text);
    static QRect tileFrame(int index, int textHeight);
    static int contentHeight(int textHeight, int tileCount);

    // Set by the opener before the view is built.
    void setOperation(std::shared_ptr<VKOperation> operation) { operation_ = std::move(operation); }
    std::shared_ptr<VKOperation> operation() const { return operation_; }
    // With pushFlag the back button removes backView and lets go of the
    // navigation controller, which the opener hands over; else it pops.
    void setPushFlag(bool pushFlag) { pushFlag_ = pushFlag; }
    bool pushFlag() const { return pushFlag_; }
    void setBackView(QWidget *backView) { backView_ = backView; }
    QWidget *backView() const { return backView_; }

    const VKGuideList &guides() const { return guideArray_; }
    QList<VKGuideView *> guideViews() const;

    void clickBackButton();

    void guideViewDidTouched(VKGuideView *guideView) override;

    bool implementsCanFindGuide() const override { return true; }
    bool canFindGuide(const std::shared_ptr<VKGuide> &guide) override;
    bool implementsDetailViewControllerDidClickDownloadButton() const override { return true; }
    void detailViewControllerDidClickDownloadButton(const std::shared_ptr<VKGuide> &guide) override;

protected:
    void loadView() override;
    void viewWillDisappear(bool animated) override;

private:
    QWidget *makeHeader(QWidget *parent);
    void addTopView(QWidget *content, int textHeight);
    void addTiles(QWidget *content, int textHeight);

    std::shared_ptr<VKOperation> operation_;
    bool pushFlag_ = false;
    QPointer<QWidget> backView_;
    VKGuideList guideArray_;
    QList<QPointer<VKGuideView>> guideViewArray_;
    QPointer<platform::ui::ScrollView> scrollView_;
};
