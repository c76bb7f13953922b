#pragma once

#include "library/VKGuideViewController.h"

// The newest guides under four promoted topics.
class VKNewestGuideViewController : public VKGuideViewController {
    Q_OBJECT
public:
    explicit VKNewestGuideViewController(QObject *parent = nullptr);

    void reloadGuideData() override;
};
