/*
 * Builds the look shared by the detail panel's cells and measures their texts. The label factories
 * add a label through the platform helpers and give it the same white shadow one point down.
 * whiteFrame and roundPicture make a framed circular picture in two steps. measuredHeight and
 * setHeight size a wrapping label to its text, and none of these calls keeps state.
 */
#include "library/GuideCellParts.h"

#include "core/VKColorUtils.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerEffect.h"
#include "platform/ui/RoundedImageLabel.h"
#include "platform/ui/WrappingLabel.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// The labels' white shadow, one point below their text.
constexpr QPointF kShadowOffset(0, 1);

} // namespace

QColor GuideCellParts::grey()
{
    return {100, 100, 100};
}

QFont GuideCellParts::arialFont()
{
    return platform::ui::Fonts::fontWithName(QStringLiteral("ArialMT"), 14);
}

QLabel *GuideCellParts::shadowedLabel(QWidget *parent, const char *name, const QRect &frame, const QFont &font,
                                      const QColor &color)
{
    QLabel *label = platform::ui::Label::add(parent, name, frame, font, color);
    platform::ui::LayerEffect::setShadow(label, {Qt::white, 1, 0, kShadowOffset});
    return label;
}

// Both factories use kShadowOffset, so plain and wrapping labels cast the same shadow, though each
// sets it through a different call.
QLabel *GuideCellParts::wrappingLabel(QWidget *parent, const char *name, const QRect &frame, const QFont &font,
                                      const QColor &color, platform::ui::LineBreakMode mode)
{
    auto *label = platform::ui::Label::addWrapped(parent, name, frame, font, color, mode);
    label->setShadow(Qt::white, kShadowOffset);
    return label;
}

QWidget *GuideCellParts::whiteFrame(QWidget *parent, const char *name, const QRect &frame, qreal radius)
{
    auto *view = new platform::ui::RoundedImageLabel(radius, parent);
    view->setObjectName(QLatin1String(name));
    view->setGeometry(frame);
    view->setFillColor(Qt::white);
    view->setBorder(1, VKColorUtils::parseColorFromRGB(QStringLiteral("#c8c8c8")));
    return view;
}

QLabel *GuideCellParts::roundPicture(QWidget *parent, const char *name, const QWidget *frame, int side)
{
    // A radius of half the side makes the square a circle. The picture is centred on the frame's
    // geometry, so the frame must already be placed; a frame larger than side leaves a white ring
    // around the picture.
    auto *picture = new platform::ui::RoundedImageLabel(side / 2.0, parent);
    picture->setObjectName(QLatin1String(name));
    QRectF place(0, 0, side, side);
    place.moveCenter(QRectF(frame->geometry()).center());
    picture->setGeometry(place.toRect());
    return picture;
}

double GuideCellParts::measuredHeight(const QString &text, const QFont &font, double width,
                                      platform::ui::LineBreakMode mode, double maximum)
{
    const double height = platform::ui::TextMeasure::sizeWithFont(text, font, width, mode, kHeightLimit).height();
    // std::clamp needs maximum to be at least kMinimumHeight. A text measuring 18 becomes 20, and
    // with maximum 60 a text measuring 95 becomes 60.
    return std::clamp(height, kMinimumHeight, maximum);
}

void GuideCellParts::setHeight(QLabel *label, double height)
{
    QRect frame = label->geometry();
    // Rounded up so that no fraction of the text is cut: a height of 37.2 gives a frame of 38.
    frame.setHeight(int(std::ceil(height)));
    label->setGeometry(frame);
}
