#pragma once

#include "library/VKGuideViewController.h"

#include <optional>

// The search results of the home screen's search field.
class VKSearchViewController : public VKGuideViewController {
    Q_OBJECT
public:
    explicit VKSearchViewController(QObject *parent = nullptr);

    // No key shows the search prompt.
    void searchText(const std::optional<QString> &key);
    std::optional<QString> searchKey() const { return searchKey_; }

    void reloadGuideData() override;

private:
    std::optional<QString> searchKey_;
};
