#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class QLabel;
class VKGuide;

// A row of the detail panel's table: the brief of a guide under its title.
class GuideBriefCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    explicit GuideBriefCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Shows the guide; nothing changes without one.
    void updateWithGuide(const std::shared_ptr<VKGuide> &guide);
    std::shared_ptr<VKGuide> guide() const { return guide_; }

    // The height of the cell's measured text, within its bounds.
    static double calculateLabelHeightWithString(const QString &text);
    static double calculateCellHeightByGuide(const std::shared_ptr<VKGuide> &guide);

private:
    QLabel *briefLabel_;
    std::shared_ptr<VKGuide> guide_;
};
