/*
 * Paints generated pictures with QPainter. poster fills the whole image with a diagonal gradient
 * of the given colour and adds two translucent circles. It then draws a title, shrunk to fit, and
 * a smaller subtitle beneath it, all scaled by the shorter image side. categoryColour maps a POI
 * category to a fixed colour.
 */
#include "content/PicturePainter.h"

#include "content/Catalog.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace guideserver {

QImage PicturePainter::poster(QSize size, std::uint32_t colour, const std::string &title, const std::string &subtitle)
{
    QImage image(size, QImage::Format_RGB32);
    const QColor base = QColor::fromRgb(colour);
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal unit = std::min(w, h);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, w, h);
    gradient.setColorAt(0, base.lighter(125));
    gradient.setColorAt(1, base.darker(140));
    // The fill covers every pixel, so the uninitialised Format_RGB32 contents of the new image
    // never show.
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawEllipse(QPointF(w * 0.85, h * 0.2), unit * 0.45, unit * 0.45);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(QPointF(w * 0.1, h * 0.95), unit * 0.5, unit * 0.5);

    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setBold(true);
    const QRectF titleBox(w * 0.05, h * 0.25, w * 0.9, h * 0.35);
    const QString titleText = QString::fromStdString(title);
    // A long title gets smaller rather than wrapping out of its box.
    int titleSize = std::max(8, static_cast<int>(unit * 0.2));
    font.setPixelSize(titleSize);
    // The check measures the title as a single line. For example, a 400×300 poster starts at 60 px
    // (20% of 300) and steps down one pixel at a time until the text fits the 360 px box or
    // reaches 8 px, where word wrap still applies.
    while (titleSize > 8 && QFontMetricsF(font).horizontalAdvance(titleText) > titleBox.width())
        font.setPixelSize(--titleSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(titleBox, Qt::AlignCenter | Qt::TextWordWrap, titleText);
    font.setBold(false);
    font.setPixelSize(std::max(6, static_cast<int>(unit * 0.07)));
    painter.setFont(font);
    painter.drawText(QRectF(w * 0.05, h * 0.62, w * 0.9, h * 0.25), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromStdString(subtitle));
    return image;
}

QColor PicturePainter::categoryColour(int categoryId)
{
    switch (categoryId) {
    case poicategory::kSight:
        return QColor(200, 60, 50);
    case poicategory::kTransport:
        return QColor(50, 110, 200);
    case poicategory::kFood:
        return QColor(230, 140, 30);
    case poicategory::kShopping:
        return QColor(150, 70, 170);
    case poicategory::kHotel:
        return QColor(40, 150, 90);
    // Any other category id, including unknown ones, falls back to grey.
    default:
        return QColor(90, 90, 90);
    }
}

} // namespace guideserver
