/*
 * Paints the button from per-state maps of backgrounds and images. The state comes from the
 * Control's press flag and the selected flag, and each setter repaints.
 */
#include "platform/ui/ImageButton.h"

#include <QPainter>

namespace platform::ui {

ImageButton::ImageButton(QWidget *parent)
    : Control(parent)
{
}

void ImageButton::setImage(const QPixmap &image, State state)
{
    images_[state] = image;
    update();
}

void ImageButton::setBackgroundImage(const StretchableImage &image, State state)
{
    backgrounds_[state] = image;
    update();
}

void ImageButton::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

ImageButton::State ImageButton::state() const
{
    if (isHighlighted())
        return State::Highlighted;
    return selected_ ? State::Selected : State::Normal;
}

template <class Image>
const Image &ImageButton::forState(const std::map<State, Image> &images, State state)
{
    // Returned when neither the state nor Normal has an entry; it is static, so the returned
    // reference stays valid.
    static const Image none;
    auto it = images.find(state);
    if (it == images.end())
        it = images.find(State::Normal);
    return it == images.end() ? none : it->second;
}

void ImageButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    forState(backgrounds_, state()).draw(painter, rect());
    const QPixmap &image = forState(images_, state());
    if (image.isNull())
        return;
    // Drawn at its device-independent size: a 40×40 pixmap with a device pixel ratio of 2 fills
    // 20×20, centred.
    const QSize size = image.deviceIndependentSize().toSize();
    QRect target(QPoint(), size);
    target.moveCenter(rect().center());
    painter.drawPixmap(target, image);
}

} // namespace platform::ui
