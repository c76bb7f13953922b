#pragma once

#include "library/VKGuideViewController.h"

// The downloaded guides, with delete mode and the update-all bar.
class VKDownloadViewController : public VKGuideViewController {
    Q_OBJECT
public:
    explicit VKDownloadViewController(QObject *parent = nullptr);

    void reloadGuideData() override;
    void loadDownLoadDate();
};
