/*
 * Paints one Web Mercator tile: a flat background, a graticule whose spacing follows the zoom
 * level, and a small z/x/y label. It also finds which tile holds a latitude and longitude. Both go
 * through World, which turns degrees into pixel positions across the whole map at one level and
 * back again. draw shifts those positions by the tile's own top-left corner, so each tile draws
 * only its share of the lines.
 */
#include "content/TilePainter.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace guideserver {

namespace {

// Graticule lines at least this many pixels apart.
constexpr double kLineGap = 64;
// The latitude at which a Web Mercator world is as tall as it is wide; the graticule's latitude
// range is clamped to it.
constexpr double kMaxLatitude = 85.0511;

// Pixel positions in the whole world at one level.
class World {
public:
    // The world is kSide·2^z pixels a side: 256 at level 0, 1024 at level 2.
    explicit World(int z)
        : size_(TilePainter::kSide * std::ldexp(1.0, z))
    {
    }
    double x(double lng) const { return (lng + 180) / 360 * size_; }
    double y(double lat) const
    {
        const double phi = lat * std::numbers::pi / 180;
        // The equator maps to half the size, and north goes up towards 0: latitude 0 gives
        // asinh(tan 0) = 0, so y = size/2.
        return (1 - std::asinh(std::tan(phi)) / std::numbers::pi) / 2 * size_;
    }
    double lng(double x) const { return x / size_ * 360 - 180; }
    double lat(double y) const
    {
        // Inverse of y: y = 0 gives atan(sinh π), about 85.05°, and y = size/2 gives 0°.
        return std::atan(std::sinh(std::numbers::pi * (1 - 2 * y / size_))) * 180 / std::numbers::pi;
    }
    double pixelsPerDegree() const { return size_ / 360; }

private:
    double size_;
};

// Takes the smallest step whose lines lie at least kLineGap pixels apart. At level 10 there are
// about 728 pixels per degree, so 0.05 gives 36 px and 0.1 gives 73 px, and 0.1 is chosen. At
// level 0, with 0.71 pixels per degree, only 90 reaches 64 px.
double graticuleStep(const World &world)
{
    static const double steps[] = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1,
                                   0.2,    0.5,    1,      2,     5,     10,    20,   30,   45,   90};
    for (const double step : steps)
        if (step * world.pixelsPerDegree() >= kLineGap)
            return step;
    return 90;
}

void drawGraticule(QPainter &painter, const World &world, QPointF origin)
{
    const double step = graticuleStep(world);
    painter.setPen(QPen(QColor(196, 186, 164), 1));
    const double west = world.lng(origin.x());
    const double east = world.lng(origin.x() + TilePainter::kSide);
    // Starts at the multiple of step at or west of the tile's west edge, so a line lying on the
    // edge is drawn too. Subtracting origin makes each position local to the tile.
    for (double lng = std::floor(west / step) * step; lng <= east; lng += step)
        painter.drawLine(QPointF(world.x(lng) - origin.x(), 0), QPointF(world.x(lng) - origin.x(), TilePainter::kSide));
    // The tile's top edge is its north edge; the clamps keep latitudes inside the Mercator range.
    const double north = std::min(world.lat(origin.y()), kMaxLatitude);
    const double south = std::max(world.lat(origin.y() + TilePainter::kSide), -kMaxLatitude);
    for (double lat = std::floor(south / step) * step; lat <= north; lat += step)
        painter.drawLine(QPointF(0, world.y(lat) - origin.y()), QPointF(TilePainter::kSide, world.y(lat) - origin.y()));
}

} // namespace

QImage TilePainter::draw(long long x, long long y, int z)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(QColor(0xef, 0xe9, 0xdc));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const World world(z);
    // The tile's top-left corner in world pixels: tile (3, 5) starts at (768, 1280).
    const QPointF origin(double(x) * kSide, double(y) * kSide);
    drawGraticule(painter, world, origin);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(QColor(150, 140, 120));
    // A 14-pixel strip along the bottom edge, inset 4 pixels from the sides.
    painter.drawText(QRectF(4, kSide - 16, kSide - 8, 14), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y));
    return image;
}

std::pair<long long, long long> TilePainter::tileAt(double lat, double lng, int z)
{
    const World world(z);
    // The last index on each axis. Clamping puts longitude 180, or a latitude past the Mercator
    // limit, on the edge tile. At z = 1, the point (0, 0) has world pixel (256, 256) and so lies
    // in tile (1, 1).
    const long long last = (1LL << z) - 1;
    const auto index = [last](double pixel) { return std::clamp(static_cast<long long>(pixel / kSide), 0LL, last); };
    return {index(world.x(lng)), index(world.y(lat))};
}

} // namespace guideserver
