/*
 * Computes a callout's geometry from its texts: the measured name widths choose an odd number of
 * tiles centred in the callout, and the route and details buttons, the name frames and the arrow
 * are placed from those tiles.
 */
#include "poi/CalloutLayout.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Room beside a name in its tiles.
constexpr double kTextPadding = 26;
// A name line stops here, a little earlier when the arrow follows it.
constexpr double kTextLimitWithArrow = 200;
constexpr double kTextLimit = 206;
constexpr double kArrowSize = 16;
const QColor kSubtitleGrey(165, 165, 165);

double capped(double width, bool hasRightArrow)
{
    // A width under 200 stays as it is; a wider one becomes 200 when the arrow follows and 206
    // otherwise, so 250 gives 200 or 206.
    if (width < kTextLimitWithArrow)
        return width;
    return hasRightArrow ? kTextLimitWithArrow : kTextLimit;
}

} // namespace

double CalloutLayout::measure(const QString &text, double fontSize)
{
    // The larger font gets 30 points of height, the smaller 20; the width is unbounded, so the
    // result is the text's full width.
    const double heightLimit = fontSize >= kFontSize ? 30 : 20;
    return platform::ui::TextMeasure::sizeWithFont(
               text, platform::ui::Fonts::fontWithName(QStringLiteral("HiraKakuProN-W3"), fontSize),
               std::numeric_limits<float>::max(), platform::ui::LineBreakMode::ByWordWrapping, heightLimit)
        .width();
}

int CalloutLayout::tileCountFor(double width)
{
    // fitting is at least 1, so the count is odd, from 3 to 7: fitting 2 gives 3 tiles, 3 and 4
    // give 5, 6 gives 7, and 7 or more stays at 7.
    const int fitting = int(std::floor(width / kTileWidth)) + 1;
    // The next odd count, so that one tile lies in the middle.
    return std::min(fitting % 2 == 0 ? fitting + 1 : fitting + 2, 7);
}

CalloutLayout CalloutLayout::make(const QString &title, const QString &subtitle, bool hasRightArrow)
{
    CalloutLayout layout;
    const bool hasTitle = !title.isEmpty();
    const bool hasSubtitle = !subtitle.isEmpty();
    const double titleWidth = hasTitle ? measure(title, kFontSize) + kTextPadding : 0;
    // Alone, the subtitle takes the title's larger font.
    const double subtitleWidth = !hasTitle ? measure(subtitle, kFontSize) + kTextPadding
                                           : (hasSubtitle ? measure(subtitle, kSmallFontSize) + kTextPadding : 0);
    layout.tileCount = tileCountFor(std::max(titleWidth, subtitleWidth));

    const double left = (kWidth - kTileWidth * layout.tileCount) / 2.0;
    const double middle = (kWidth - kTileWidth) / 2.0;
    // The details button spans two tiles from the centre unless tile 1 is not the middle tile, in
    // which case it spans every tile but the first.
    layout.detailsButton = {middle, 0, 2.0 * kTileWidth, kHeight};
    for (int i = 0; i < layout.tileCount; ++i) {
        // The first tile starts one point further left, and the middle tile is set at the centre
        // whatever its place in the row.
        const double x = i == 0 ? left - 1 : left + kTileWidth * i;
        layout.tiles.append({i == layout.middleTile() ? middle : x, 0, kTileWidth, kHeight});
        if (i == 0)
            layout.routeButton = {x, 0, kTileWidth, kButtonHeight};
        if (i == 1 && i != layout.middleTile())
            layout.detailsButton = {x, 0, kTileWidth * (layout.tileCount - 1.0), kButtonHeight};
    }
    // Names start 10 points into the second tile; positionLastX is 10 points into the last tile.
    layout.positionX = left + kTileWidth + 10;
    layout.positionLastX = left + kTileWidth * (layout.tileCount - 1) + 10;

    const double x = layout.positionX;
    const double wT = capped(titleWidth, hasRightArrow);
    const double wS = capped(subtitleWidth, hasRightArrow);
    if (hasTitle && hasSubtitle) {
        layout.texts = {{title, {x, 12, wT, 25}, kFontSize, Qt::white},
                        {subtitle, {x, 35, wS, 20}, kSmallFontSize, kSubtitleGrey}};
    } else if (hasSubtitle) {
        layout.texts = {{subtitle, {x, 21, wS, 25}, kFontSize, Qt::white}};
    } else {
        layout.texts = {{title, {x, 22, wT, 25}, kFontSize, Qt::white}};
    }
    if (hasRightArrow)
        layout.arrow = {layout.positionLastX + 6, 21, kArrowSize, kArrowSize};
    return layout;
}
