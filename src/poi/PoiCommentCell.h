#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <QVariant>

#include <array>

class QFont;
class QLabel;

namespace platform::ui {
class RoundedImageLabel;
} // namespace platform::ui

// One POI comment as a white card: avatar, name, date, five small stars and
// the text. Image strips draw the card's edges so that the cards of
// consecutive rows read as one framed group; the screens choose each row's
// edges and set the text's and the card's heights.
class PoiCommentCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr int kCardX = 20;
    static constexpr int kCardWidth = 628;
    static constexpr int kAvatarRadius = 21;
    // The width the text is measured at.
    static constexpr int kTextWidth = 558;
    enum BottomMode { ClosingEdge = 0, Line = 1, NoLine = 2 };

    explicit PoiCommentCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    // The comment text's font, which the screens measure it in.
    static QFont textFont();

    QWidget *bgView() const { return bgView_; }
    platform::ui::RoundedImageLabel *userImageView() const { return userImageView_; }
    QLabel *userNameLabel() const { return userNameLabel_; }
    QLabel *userCommentTimeLabel() const { return userCommentTimeLabel_; }
    QLabel *userCommentLabel() const { return userCommentLabel_; }
    // Star 1 to 5, from the left.
    platform::ui::ImageView *userCommentRateView(int star) const;
    platform::ui::ImageView *topLabel() const { return topLabel_; }
    platform::ui::ImageView *leftLabel() const { return leftLabel_; }
    platform::ui::ImageView *rightLabel() const { return rightLabel_; }
    platform::ui::ImageView *bottomLabel() const { return bottomLabel_; }

    // The score (0 to 10, two to a star) as whole green stars; a score past
    // five stars shows all gray.
    void initCommentRateViewByRate(const QVariant &rate);
    void initAllRateView();
    void setAllRateViewColorful();
    // Lays the side and bottom strips for a card this high, replacing earlier ones.
    void initBorderViewWithHeight(int height);
    void setBottomLabelColor(int mode);
    void initTopBorderView();
    void removeTopBorderView();

private:
    QWidget *bgView_ = nullptr;
    platform::ui::RoundedImageLabel *userImageView_ = nullptr;
    QLabel *userNameLabel_ = nullptr;
    QLabel *userCommentTimeLabel_ = nullptr;
    QLabel *userCommentLabel_ = nullptr;
    std::array<platform::ui::ImageView *, 5> stars_{};
    QPointer<platform::ui::ImageView> topLabel_;
    QPointer<platform::ui::ImageView> leftLabel_;
    QPointer<platform::ui::ImageView> rightLabel_;
    QPointer<platform::ui::ImageView> bottomLabel_;
};
