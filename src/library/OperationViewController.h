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

// The screen of one promoted topic: its title, its text and the tiles of its
// guides, four to a row; a tapped tile opens the guide's detail panel. Pushed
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
    // Below the text; where the tiles begin.
    int addTopicTexts(QWidget *content);
    void addTiles(QWidget *content, int top);

    std::shared_ptr<VKOperation> operation_;
    bool pushFlag_ = false;
    QPointer<QWidget> backView_;
    VKGuideList guideArray_;
    QList<QPointer<VKGuideView>> guideViewArray_;
    QPointer<platform::ui::ScrollView> scrollView_;
};
