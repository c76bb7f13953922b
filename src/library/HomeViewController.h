#pragma once

#include "core/VKGuide.h"
#include "platform/ui/ViewController.h"
#include "reader/ReaderViewControllerDelegate.h"

#include <QPointer>

class QPushButton;
class VKMarkViewController;

namespace platform::ui {
class ScrollView;
}

// The home screen: the root of the window's navigation controller. Until its
// category sidebar and lists arrive it shows a plain shelf of the catalogue's
// guides, each to download and to read, and the bookmark list, which the
// same button shows and hides.
class HomeViewController : public platform::ui::ViewController, public ReaderViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kShelfTop = 60;
    static constexpr int kItemsPerRow = 3;

    explicit HomeViewController(QObject *parent = nullptr);

    // The guides on the shelf, in the catalogue's newest-first order.
    const VKGuideList &shelfGuides() const { return guides_; }
    // Null until the bookmarks are first shown.
    VKMarkViewController *markViewController() const;

    bool implementsDismissReaderViewController() const override { return true; }
    void dismissReaderViewController(ReaderViewController *reader) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showGuides(const VKGuideList &guides);
    void readGuide(const std::shared_ptr<VKGuide> &guide);
    void showBookmarks();

    VKGuideList guides_;
    QPointer<platform::ui::ScrollView> shelf_;
    QPointer<VKMarkViewController> marks_;
};
