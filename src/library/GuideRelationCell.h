#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class QLabel;
class VKGuide;

// A row of the detail panel's table: a related guide: cover, name, download count and up to three lines of brief.
class GuideRelationCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    explicit GuideRelationCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Shows the guide; nothing changes without one.
    void updateWithGuide(const std::shared_ptr<VKGuide> &guide);
    std::shared_ptr<VKGuide> guide() const { return guide_; }

    // The height of the cell's measured text, within its bounds.
    static double calculateLabelHeightWithString(const QString &text);
    static double calculateCellHeightByGuide(const std::shared_ptr<VKGuide> &guide);

    // A pressed row shows through its back view's colour only.
    void setHighlighted(bool highlighted, bool animated) override;

private:
    QWidget *backView_;
    QLabel *guideIconView_;
    QLabel *guideNameLabel_;
    QLabel *dowloadTimesLabel_;
    QLabel *guideBriefLabel_;
    std::shared_ptr<VKGuide> guide_;
};
