#pragma once

#include "library/VKGuideViewController.h"

class VKGuideCategory;

// The list of one server category; the home screen shows every server
// category in turn on the one screen.
class VKCategoryGuideViewController : public VKGuideViewController {
    Q_OBJECT
public:
    explicit VKCategoryGuideViewController(QObject *parent = nullptr);

    void showWithGuideCategory(const std::shared_ptr<VKGuideCategory> &category);
    std::shared_ptr<VKGuideCategory> category() const { return category_; }

    void reloadGuideData() override;

private:
    std::shared_ptr<VKGuideCategory> category_;
};
