/*
 * Lays out one other-application row: an icon at left, a bold name, and a word-wrapped
 * description. The description label's height is set per application from a text measure. The same
 * measure, through calculateCellHeightByApp, gives the table its row height. The label and the row
 * agree only while both use descriptionFont and kDescriptionWidth, which must match the label
 * built in the constructor.
 */
#include "library/VKMoreAppCell.h"

#include "core/VKApplication.h"
#include "core/VKColorUtils.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"
#include "platform/ui/WrappingLabel.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

using platform::ui::Fonts;
using platform::ui::LineBreakMode;

namespace {

// This must equal the description label's 430-point width set in the constructor, or the measured
// height will not fit the drawn text.
constexpr double kDescriptionWidth = 430;
// Far past any description: the measure takes a finite height.
constexpr double kNoHeightLimit = 100000;
// The minimum row height: the 57-point icon at y 7 leaves 7 below it.
constexpr double kIconRow = 71;
// The description starts 30 points down and leaves 8 below it.
constexpr double kAboveAndBelowDescription = 18 + 20;

// Shared by the label and the measure so that the two heights match.
QFont descriptionFont()
{
    return Fonts::systemFont(17);
}

} // namespace

VKMoreAppCell::VKMoreAppCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , appIconView_(new QLabel(this))
    , appNameLabel_(
          platform::ui::Label::add(this, "appNameLabel", QRect(105, 9, 300, 20), Fonts::boldSystemFont(17), Qt::black))
    , appIntroductionLabel_(platform::ui::Label::addWrapped(this, "appIntroductionLabel", QRect(105, 30, 430, 40),
                                                            descriptionFont(), Qt::black,
                                                            LineBreakMode::ByWordWrapping))
{
    platform::ui::View::setBackgroundColor(this, VKColorUtils::parseColorFromRGB(QStringLiteral("#f7f7f7")));
    appIconView_->setObjectName(QStringLiteral("appIconView"));
    appIconView_->setGeometry(40, 7, 57, 57);
    appIconView_->setScaledContents(true);
    appNameLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    appIntroductionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void VKMoreAppCell::updateWithApp(const std::shared_ptr<VKApplication> &app)
{
    if (!app)
        return;
    appNameLabel_->setText(app->applicationTitle);
    appIntroductionLabel_->setText(app->description);
    platform::net::ImageCache::setImage(appIconView_, app->applicationThumb,
                                        platform::ui::Images::named(QStringLiteral("moreAppIcon")));
    // Only the height changes. ceil rounds a fractional measure up so the last line is not
    // clipped, e.g. 40.3 becomes 41.
    const QRect frame = appIntroductionLabel_->geometry();
    appIntroductionLabel_->setGeometry(frame.x(), frame.y(), frame.width(),
                                       int(std::ceil(calculateLabelHeightWithString(app->description))));
}

double VKMoreAppCell::calculateLabelHeightWithString(const QString &text)
{
    // Empty text returns 0 without measuring, which leaves the label 0 high.
    if (text.isEmpty())
        return 0;
    return platform::ui::TextMeasure::sizeWithFont(text, descriptionFont(), kDescriptionWidth,
                                                   LineBreakMode::ByWordWrapping, kNoHeightLimit)
        .height();
}

double VKMoreAppCell::calculateCellHeightByApp(const std::shared_ptr<VKApplication> &app)
{
    const double description = calculateLabelHeightWithString(app ? app->description : QString());
    // Examples: a description 60 high gives 60 + 38 = 98; one 20 high gives 58, so the row is 71.
    // A null app counts as empty text and also gets 71.
    return std::max(kIconRow, description + kAboveAndBelowDescription);
}
