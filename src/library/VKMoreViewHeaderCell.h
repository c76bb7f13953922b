#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform::ui {
class Button;
class ViewController;
} // namespace platform::ui

// The more panel's about card. An invisible button over its top left opens
// the maker's home page (the MAKER_HOME_PAGE setting) in the in-app browser,
// presented by currentVC; the rest of the card does nothing.
class VKMoreViewHeaderCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    explicit VKMoreViewHeaderCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void setCurrentVC(platform::ui::ViewController *controller) { currentVC_ = controller; }
    platform::ui::ViewController *currentVC() const { return currentVC_; }
    platform::ui::Button *linkButton() const { return linkButton_; }

    void openVesk();

private:
    QPointer<platform::ui::ViewController> currentVC_;
    platform::ui::Button *linkButton_;
};
