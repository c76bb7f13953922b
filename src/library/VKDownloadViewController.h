#pragma once

#include "library/VKGuideViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QPointer>

// The downloaded guides: delete mode after a long press, ended by a tap on
// the grid off any button, and a bar above the grid that updates at one tap
// every guide whose catalogue copy is newer. The bar is offered while the
// user default updateAllGuide is set, which start-up sets on every launch.
class VKDownloadViewController : public VKGuideViewController, public platform::ui::TapGestureRecognizerDelegate {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 50;
    static inline const QString kUpdateAllGuideKey = QStringLiteral("updateAllGuide");

    explicit VKDownloadViewController(QObject *parent = nullptr);

    void reloadGuideData() override;
    void loadDownLoadDate();

    void clickUpdateButton();
    void clickCancelButton();

    // The updatable guides taken when the list last came on screen.
    const VKGuideList &updateGuideArray() const { return updateGuideArray_; }
    // Null until the view is loaded.
    QWidget *headView() const { return headView_; }
    platform::ui::Button *updateButton() const { return updateButton_; }
    platform::ui::Button *cancelButton() const { return cancelButton_; }
    // Null until the view is loaded.
    platform::ui::TapGestureRecognizer *tapRecognizer() const { return tapRecognizer_; }

    // Taps on buttons (the bar's, a tile's delete or pause button) leave
    // delete mode alone.
    bool shouldReceiveTouch(platform::ui::TapGestureRecognizer *recognizer, QWidget *touchedView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void makeBar();
    void oneFingerTap(platform::ui::TapGestureRecognizer *recognizer);
    void titleBar();
    // The bar on screen follows the count as guides are updated one by one.
    void recountBar();
    // The updatable guides whose update would disturb no download: not
    // queued or downloading.
    static VKGuideList guidesToUpdateNow();

    VKGuideList updateGuideArray_;
    QPointer<QWidget> headView_;
    QPointer<platform::ui::Button> updateButton_;
    QPointer<platform::ui::Button> cancelButton_;
    QPointer<platform::ui::TapGestureRecognizer> tapRecognizer_;
};
