#pragma once

#include "platform/ui/TableViewCell.h"

class QLabel;
struct CatalogueRow;

namespace platform::ui {
class ImageView;
class WrappingLabel;
} // namespace platform::ui

// One row of the catalogue popover: the bookmark mark, the page number and
// the page's title.
class VKCatlogCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    explicit VKCatlogCell(QWidget *parent = nullptr);

    // The row's page text and its title, the title label as tall as the
    // title needed before its spaces and line breaks went.
    void updateWithCatLog(const CatalogueRow &row);
    void showHighlight();
    void showNormal();
    void showIcon();
    void hideIcon();

    QLabel *titleLabel() const { return titleLabel_; }
    // At most two lines, the second cut short when the title needs more.
    platform::ui::WrappingLabel *catLogLabel() const { return catLogLabel_; }
    platform::ui::ImageView *iconView() const { return iconView_; }

private:
    void setTextColor(const QColor &color);

    QLabel *titleLabel_;
    platform::ui::WrappingLabel *catLogLabel_;
    platform::ui::ImageView *iconView_;
};
