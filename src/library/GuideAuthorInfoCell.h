#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class QLabel;
class VKGuide;

// A row of the detail panel's table: a guide's author: name line, picture and introduction.
class GuideAuthorInfoCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    explicit GuideAuthorInfoCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Shows the guide; nothing changes without one.
    void updateWithGuide(const std::shared_ptr<VKGuide> &guide);
    std::shared_ptr<VKGuide> guide() const { return guide_; }

    // The height of the cell's measured text, within its bounds.
    static double calculateLabelHeightWithString(const QString &text);
    static double calculateCellHeightByGuide(const std::shared_ptr<VKGuide> &guide);

private:
    QLabel *titleLabel_;
    QLabel *authorIconView_;
    QLabel *authorIntroductionLable_;
    std::shared_ptr<VKGuide> guide_;
};
