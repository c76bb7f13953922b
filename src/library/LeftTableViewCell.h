#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <memory>

class QLabel;
class VKGuideCategory;

namespace platform::ui {
class ImageView;
}

// One category row of the home screen's sidebar: title, subtitle and, for
// the built-in categories that have one, an icon.
class LeftTableViewCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr int kTitleTag = 1986;

    explicit LeftTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return titleLabel_; }
    QLabel *subTitleLabel() const { return subTitleLabel_; }
    platform::ui::ImageView *iconView() const { return iconView_; }

    void updadeByCategory(const VKGuideCategory &category);

    // Drawn beneath the texts over the whole cell; the cell owns it. Null
    // removes the one it has.
    void setBackgroundView(QWidget *view);
    QWidget *backgroundView() const { return backgroundView_; }

    // Deselecting takes the background view away.
    void setSelected(bool selected, bool animated) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeSubviews();

    QLabel *titleLabel_;
    QLabel *subTitleLabel_;
    platform::ui::ImageView *iconView_;
    QPointer<QWidget> backgroundView_;
};
