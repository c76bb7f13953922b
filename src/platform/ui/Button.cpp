/*
 * Paints a button from per-state looks. The layer's fill and corner clip come first, then the
 * state's background, image and title, then the border on top. The state is worked out at each
 * paint from enabled, the Control's highlight and the selected flag. Each setter only stores its
 * value and schedules a repaint. Lookups fall back from the requested state to Normal, and then to
 * a default-constructed value.
 */
#include "platform/ui/Button.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform::ui {

// The title font is copied from the widget font here, so a later setFont does not change the
// title.
Button::Button(QWidget *parent)
    : Control(parent)
    , titleFont_(font())
{
}

void Button::setImage(const QPixmap &image, State state)
{
    images_[state] = image;
    update();
}

void Button::setBackgroundImage(const StretchableImage &image, State state)
{
    backgrounds_[state] = image;
    update();
}

const QPixmap &Button::image(State state) const
{
    return forState(images_, state);
}

void Button::setTitle(const QString &title)
{
    title_ = title;
    update();
}

void Button::setTitleFont(const QFont &font)
{
    titleFont_ = font;
    update();
}

void Button::setTitleColor(const QColor &color, State state)
{
    titleColors_[state] = color;
    update();
}

const QColor &Button::titleColor(State state) const
{
    return forState(titleColors_, state);
}

void Button::setTitleShadowColor(const QColor &color)
{
    shadowColor_ = color;
    update();
}

void Button::setTitleShadowOffset(QPoint offset)
{
    shadowOffset_ = offset;
    update();
}

void Button::setLayer(const Layer &layer)
{
    layer_ = layer;
    update();
}

void Button::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

Button::State Button::state() const
{
    if (!isEnabled())
        return State::Disabled;
    if (isHighlighted())
        return State::Highlighted;
    return selected_ ? State::Selected : State::Normal;
}

template <class Look>
const Look &Button::forState(const std::map<State, Look> &looks, State state)
{
    // A static default lets a reference be returned when no look exists: a null pixmap, an invalid
    // colour or an empty background.
    static const Look none;
    auto it = looks.find(state);
    if (it == looks.end())
        it = looks.find(State::Normal);
    return it == looks.end() ? none : it->second;
}

void Button::changeEvent(QEvent *event)
{
    // Disabled changes the state, so the looks are repainted.
    if (event->type() == QEvent::EnabledChange)
        update();
    Control::changeEvent(event);
}

void Button::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    if (layer_.cornerRadius > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), layer_.cornerRadius, layer_.cornerRadius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(rounded);
    }
    // The fill is drawn only for a valid colour, and inside the rounded clip when there is one.
    if (layer_.fillColor.isValid())
        painter.fillRect(rect(), layer_.fillColor);
    forState(backgrounds_, state()).draw(painter, rect());
    const QPixmap &shown = image(state());
    // With both, image and title stand side by side, centred together.
    const int titleWidth = title_.isEmpty() ? 0 : QFontMetrics(titleFont_).horizontalAdvance(title_);
    QRect titleRect = rect();
    if (!shown.isNull()) {
        const QSize imageSize = shown.deviceIndependentSize().toSize();
        QRect target(QPoint(), imageSize);
        target.moveCenter(rect().center());
        target.moveLeft(target.left() - titleWidth / 2);
        painter.drawPixmap(target, shown);
        if (titleWidth > 0)
            titleRect = QRect(target.right() + 1, 0, titleWidth, height());
    }
    drawTitle(painter, titleRect);
    drawBorder(painter);
}

void Button::drawBorder(QPainter &painter) const
{
    // A border needs both a positive width and a valid colour.
    if (layer_.borderWidth <= 0 || !layer_.borderColor.isValid())
        return;
    // The stroke is inset by half its width so it lies wholly inside the widget.
    const qreal inset = layer_.borderWidth / 2;
    painter.setPen(QPen(layer_.borderColor, layer_.borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), layer_.cornerRadius,
                            layer_.cornerRadius);
}

void Button::drawTitle(QPainter &painter, const QRect &area) const
{
    if (title_.isEmpty())
        return;
    painter.setFont(titleFont_);
    // The shadow goes first so the title is painted over it.
    if (shadowColor_.isValid()) {
        painter.setPen(shadowColor_);
        painter.drawText(area.translated(shadowOffset_), Qt::AlignCenter, title_);
    }
    painter.setPen(titleColor(state()));
    painter.drawText(area, Qt::AlignCenter, title_);
}

} // namespace platform::ui
