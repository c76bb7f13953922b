/*
 * Gives a widget an opacity and a drop shadow through one graphics effect. The static setters find
 * the widget's LayerEffect, make one only when the new value does something, store the value and
 * repaint, then remove the effect once opacity is full and the shadow's opacity is zero. draw
 * paints the widget's pixmap in device coordinates: first the shadow image at its offset, then the
 * source on top, both at the layer's opacity. boundingRectFor widens the painted area so the
 * shadow is not clipped.
 */
#include "platform/ui/LayerEffect.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

void LayerEffect::setOpacity(QWidget *view, qreal opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Full opacity on a view without an effect is already what it shows, so no effect is made.
    if (opacity >= 1 && !find(view))
        return;
    auto *effect = findOrMake(view);
    effect->opacity_ = opacity;
    effect->update();
    // Removing the effect deletes it, so setOpacity(1) on a view with no shadow leaves it
    // effect-free; effect is not used after this.
    dropIfIdle(view);
}

qreal LayerEffect::opacity(const QWidget *view)
{
    const auto *effect = find(view);
    // A view without a LayerEffect draws at full opacity.
    return effect ? effect->opacity_ : 1.0;
}

void LayerEffect::setShadow(QWidget *view, const Shadow &shadow)
{
    if (shadow.opacity <= 0 && !find(view))
        return;
    auto *effect = findOrMake(view);
    effect->shadow_ = shadow;
    // A new offset or blur changes the area painted, so Qt must recompute it before the repaint.
    effect->updateBoundingRect();
    effect->update();
    dropIfIdle(view);
}

LayerEffect *LayerEffect::find(const QWidget *view)
{
    // Null for no effect or another kind; findOrMake then installs a new LayerEffect in its place.
    return qobject_cast<LayerEffect *>(view->graphicsEffect());
}

LayerEffect *LayerEffect::findOrMake(QWidget *view)
{
    if (auto *effect = find(view))
        return effect;
    auto *effect = new LayerEffect(view);
    view->setGraphicsEffect(effect);
    return effect;
}

void LayerEffect::dropIfIdle(QWidget *view)
{
    const auto *effect = find(view);
    if (effect && effect->opacity_ >= 1 && !effect->hasShadow())
        view->setGraphicsEffect(nullptr);
}

QRectF LayerEffect::boundingRectFor(const QRectF &rect) const
{
    if (!hasShadow())
        return rect;
    const qreal blur = shadow_.blurRadius;
    // With the defaults on (0,0,100,40): offset (0,-3) and blur 3 give x -3..103, y -6..40, which
    // also covers the source.
    return rect.united(rect.translated(shadow_.offset).adjusted(-blur, -blur, blur, blur));
}

void LayerEffect::draw(QPainter *painter)
{
    QPoint offset;
    // The pixmap is padded to the widened rect; offset receives its top-left in device
    // coordinates.
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    painter->save();
    // Identity transform, since source and offset are already in device coordinates.
    painter->setWorldTransform(QTransform());
    painter->setOpacity(painter->opacity() * opacity_);
    if (hasShadow()) {
        painter->save();
        // Multiplies with the layer opacity: a 0.5 shadow on a 0.5 view draws at 0.25.
        painter->setOpacity(painter->opacity() * shadow_.opacity);
        painter->drawImage(QPointF(offset) + shadow_.offset, shadowImage(source));
        painter->restore();
    }
    painter->drawPixmap(offset, source);
    painter->restore();
}

// The source's silhouette in the shadow colour, softened by scaling it down
// and back up, which is close enough to a blur for a small radius.
QImage LayerEffect::shadowImage(const QPixmap &source) const
{
    QImage silhouette(source.size(), QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    QPainter p(&silhouette);
    p.drawPixmap(0, 0, source);
    // SourceIn keeps the pixmap's alpha and replaces its colour with the shadow colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(silhouette.rect(), shadow_.color);
    p.end();
    // Radius 3 gives qRound(1.5) = 2, halving the size; radius 2 or less gives 1 and no softening.
    const int factor = std::max(1, qRound(shadow_.blurRadius / 2));
    if (factor == 1)
        return silhouette;
    // expandedTo keeps at least 1×1, so a tiny source does not scale to an empty image.
    const QSize small = (silhouette.size() / factor).expandedTo(QSize(1, 1));
    return silhouette.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(silhouette.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace platform::ui
