#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class QLabel;
class VKApplication;

namespace platform::ui {
class WrappingLabel;
}

// A row of the other-applications list: icon, name and the wrapped description.
class VKMoreAppCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    explicit VKMoreAppCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Shows the application; the placeholder icon stays until its picture has come.
    void updateWithApp(const std::shared_ptr<VKApplication> &app);

    // The height the text needs at the description's font and width; 0 for none.
    static double calculateLabelHeightWithString(const QString &text);
    // The description's height with the room above and below it, at least one icon row.
    static double calculateCellHeightByApp(const std::shared_ptr<VKApplication> &app);

private:
    QLabel *appIconView_;
    QLabel *appNameLabel_;
    platform::ui::WrappingLabel *appIntroductionLabel_;
};
