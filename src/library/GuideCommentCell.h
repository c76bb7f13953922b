#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class QLabel;
class VKComment;

// A row of the detail panel's table: one comment: the author's picture, name and date, and the text.
class GuideCommentCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    explicit GuideCommentCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Shows the comment; nothing changes without one.
    void updateWithGuide(const std::shared_ptr<VKComment> &comment);
    std::shared_ptr<VKComment> comment() const { return comment_; }

    // The height of the cell's measured text, within its bounds.
    static double calculateLabelHeightWithString(const QString &text);
    static double calculateCellHeightByGuide(const std::shared_ptr<VKComment> &comment);

private:
    QLabel *userIconView_;
    QLabel *userNameLabel_;
    QLabel *commentLabel_;
    std::shared_ptr<VKComment> comment_;
};
