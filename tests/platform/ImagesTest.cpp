/*
 * Checks that images drawn ahead of time by Images::drawAhead match the same SVG resources
 * rendered here with QSvgRenderer, that repeated lookups give one cached pixmap, and that an
 * unknown name gives a null image.
 */
#include "platform/ui/Images.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

using platform::ui::Images;

namespace {

QImage drawnHere(const QString &name)
{
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

// Drawn on other threads, text included, they are the images drawn here.
TEST(ImagesTest, ImagesDrawnAheadAreTheImagesDrawnOnDemand)
{
    const QStringList names{"titlelogo", "background", "searchClear", "defaultbook"};
    Images::drawAhead(names + QStringList{"noSuchImage"});
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // Converting to the premultiplied format that drawnHere uses puts both sides in one pixel
        // format before comparing them.
        const QImage image = Images::named(name).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image, drawnHere(name));
        EXPECT_EQ(Images::named(name).cacheKey(), Images::named(name).cacheKey());
    }
    EXPECT_TRUE(Images::named("noSuchImage").isNull());
    EXPECT_TRUE(Images::named("noSuchImage").isNull());
}
