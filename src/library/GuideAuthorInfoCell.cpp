/*
 * Shows a guide's author in a detail-panel row: a title line with the name, a round picture in a
 * white frame, and an introduction label sized to its measured text. The static height methods
 * measure the same text at the same width and font, so the table can size the row before a cell is
 * bound.
 */
#include "library/GuideAuthorInfoCell.h"

#include "core/VKGuide.h"
#include "library/GuideCellParts.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"

#include <QLabel>

using platform::ui::Fonts;

namespace {

constexpr auto kLineBreak = platform::ui::LineBreakMode::ByWordWrapping;

// The label's width, and the width at which its text is measured.
constexpr double kIntroductionWidth = 500;
// An introduction shorter than the picture beside it leaves the row at the picture's.
constexpr double kTallIntroduction = 80;
constexpr double kRowBelowIntroduction = 53;
constexpr double kPictureRow = 140;

} // namespace

GuideAuthorInfoCell::GuideAuthorInfoCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , titleLabel_(GuideCellParts::shadowedLabel(this, "titleLabel", QRect(30, 8, 300, 30), Fonts::boldSystemFont(16),
                                                Qt::black))
    , authorIconView_(GuideCellParts::roundPicture(
          this, "authorIconView", GuideCellParts::whiteFrame(this, "iconBackView", QRect(27, 42, 86, 86), 43), 80))
    , authorIntroductionLable_(GuideCellParts::wrappingLabel(
          this, "authorIntroductionLable", QRect(120, 40, int(kIntroductionWidth), int(GuideCellParts::kMinimumHeight)),
          GuideCellParts::arialFont(), GuideCellParts::grey(), kLineBreak))
{
}

void GuideAuthorInfoCell::updateWithGuide(const std::shared_ptr<VKGuide> &guide)
{
    if (!guide)
        return;
    guide_ = guide;
    titleLabel_->setText(QStringLiteral("途笺作者  |  ") + platform::ui::Label::isolated(guide->authorName));
    platform::net::ImageCache::setImage(authorIconView_, guide->authorIcon,
                                        platform::ui::Images::named(QStringLiteral("defaultHeaderIcon")));
    authorIntroductionLable_->setText(guide->authorIntroduction);
    // The label grows to its text's measured height, from the same measure the row height uses.
    GuideCellParts::setHeight(authorIntroductionLable_, calculateLabelHeightWithString(guide->authorIntroduction));
}

// Measured in the font the label draws, so that a long introduction is never cut.
double GuideAuthorInfoCell::calculateLabelHeightWithString(const QString &text)
{
    return GuideCellParts::measuredHeight(text, GuideCellParts::arialFont(), kIntroductionWidth, kLineBreak);
}

double GuideAuthorInfoCell::calculateCellHeightByGuide(const std::shared_ptr<VKGuide> &guide)
{
    // A null guide measures an empty introduction.
    const double height = calculateLabelHeightWithString(guide ? guide->authorIntroduction : QString());
    // A 120-point introduction gives a 173-point row; a 60-point one leaves the row at 140.
    return height >= kTallIntroduction ? height + kRowBelowIntroduction : kPictureRow;
}
