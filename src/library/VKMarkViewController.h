#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class PopView;
class VKDownloadData;

// The home screen's bookmark category: the bookmarks of every downloaded
// guide, read afresh on each refreshData().
class VKMarkViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    static constexpr QRect frameInHome{166, 43, 604, 955};

    explicit VKMarkViewController(VKDownloadData &downloads, QObject *parent = nullptr);
    VKMarkViewController();

    // Presents the readers; set before the view loads.
    void setHomeViewController(platform::ui::ViewController *home) { homeViewController_ = home; }
    PopView *popView() const;
    void refreshData();

protected:
    void loadView() override;

private:
    VKDownloadData &downloads_;
    QPointer<platform::ui::ViewController> homeViewController_;
    QPointer<PopView> popView_;
};
