/*
 * Measures and draws the tips or summary text on a card whose background image stretches with the
 * text. PoiDetailSections calls labelHeight once, when it is filled. The table then passes that
 * height back to setText, which builds the card anew for each row it shows.
 */
#include "poi/PoiDetailTextCell.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StretchableImage.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/WrappingLabel.h"
#include "poi/PoiImages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kLabelWidth = 608;
constexpr double kMinimumLabelHeight = 20;
// The card keeps its top edge and its bottom shading as drawn.
constexpr int kTopCap = 5;

QFont labelFont()
{
    return platform::ui::Fonts::fontWithName(QStringLiteral("ArialMT"), 13);
}

} // namespace

double PoiDetailTextCell::labelHeight(const QString &cleanedText)
{
    // Measured at the label's own width and line limit, so the row height agrees with what the
    // label draws.
    const double height = platform::ui::TextMeasure::sizeWithFont(cleanedText, labelFont(), kLabelWidth,
                                                                  platform::ui::LineBreakMode::ByWordWrapping,
                                                                  std::numeric_limits<double>::max(), kMaximumLines)
                              .height();
    // Example: a text measuring 12 high still gets 20.
    return std::max(kMinimumLabelHeight, height);
}

void PoiDetailTextCell::setText(const QString &cleanedText, double height, const QString &backgroundImage)
{
    // Drops the card an earlier row built in this reused cell; when there is no box yet, the
    // pointer is null and nothing is deleted.
    delete box_;
    const int h = int(std::ceil(height));
    box_ = new QWidget(this);
    box_->setObjectName(QStringLiteral("poiTextBox"));
    // The card is 20 taller than the label, leaving 10 above and 10 below it.
    box_->setGeometry(20, 0, 628, h + 20);
    const QPixmap picture = PoiImages::named(backgroundImage);
    // Example: h = 60 and a 40-high picture give min(50, 34) = 34. At least one picture row is
    // left between the two caps to stretch.
    const int bottomCap = std::clamp(h - 10, 0, std::max(0, picture.height() - kTopCap - 1));
    auto *background =
        new platform::ui::ImageView(platform::ui::StretchableImage(picture, QMargins(0, kTopCap, 0, bottomCap)), box_);
    background->setObjectName(QStringLiteral("poiTextBackground"));
    background->setGeometry(0, 0, 632, h + 20);
    // The label starts at (10, 10), inside the card's margin, with the measured height.
    auto *label = platform::ui::Label::addWrapped(box_, "poiTextLabel", {10, 10, int(kLabelWidth), h}, labelFont(),
                                                  QColor(100, 100, 100), platform::ui::LineBreakMode::ByWordWrapping);
    label->setNumberOfLines(kMaximumLines);
    label->setText(cleanedText);
    label->setShadow(Qt::white, QPointF(0, 1));
    box_->show();
}
