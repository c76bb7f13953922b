/*
 * Paints one guide as a PDF with Qt, one 768 by 1024 point page per entry of the guide's page
 * list, and returns it with real link annotations added by PdfLinker. While make runs, painter_
 * points at the live painter and links_ holds one link list per page. The drawing helpers paint
 * through painter_, and addLink appends to the last list, so each link lands on the page being
 * drawn. Page bodies are laid out top down: the text helpers return the y where the next block may
 * start.
 */
#include "content/PdfMaker.h"

#include "content/ContentPaths.h"
#include "content/PicturePainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <stdexcept>

namespace guideserver {

namespace {

constexpr qreal kWidth = 768;
constexpr qreal kHeight = 1024;
constexpr qreal kMargin = 48;
// The text column: 768 less two 48 point margins, which gives 672 points.
constexpr qreal kColumn = kWidth - 2 * kMargin;

const QColor kInk(40, 40, 40);
const QColor kGrey(120, 120, 120);
const QColor kLinkBlue(20, 90, 200);

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

PdfMaker::PdfMaker(const Guide &guide, const Author *author, std::string linkBase)
    : guide_(guide)
    , author_(author)
    , linkBase_(std::move(linkBase))
{
}

// Joins linkBase_, the kind and the id: kind "map" and id 7 give linkBase_ +
// "/map/?local_poi_id=7".
std::string PdfMaker::poiUri(const char *kind, int poiId) const
{
    return linkBase_ + "/" + kind + "/?local_poi_id=" + std::to_string(poiId);
}

std::string PdfMaker::make()
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one painter unit is one PDF point
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(kWidth, kHeight), QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(qs(guide_.nameEn));
        writer.setCreator(QStringLiteral("guide-server"));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter_ = &painter;
        for (std::size_t i = 0; i < guide_.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            // A fresh list is added before each page is drawn, so addLink has a current page even
            // when a page adds no links.
            links_.emplace_back();
            drawPage(guide_.pages[i], static_cast<int>(i) + 1);
        }
        // Cleared before the painter goes out of scope, so no helper can reach a dead painter.
        painter_ = nullptr;
        if (!painter.end())
            throw std::runtime_error("pdf: cannot draw the pages of " + guide_.nameEn);
    }
    // links_ holds one list per page, in the same order as PdfLinker's pages counted from zero.
    return PdfLinker::addLinks(bytes.toStdString(), links_);
}

void PdfMaker::drawPage(const Page &page, int number)
{
    // Every page but the cover gets a 96 point band in the guide colour, with the page title on
    // the left and the guide name on the right, plus a page number near the foot; number counts
    // from 1.
    if (page.kind != PageKind::Cover) {
        painter_->fillRect(QRectF(0, 0, kWidth, 96), QColor::fromRgb(guide_.colour));
        painter_->setPen(Qt::white);
        painter_->setFont(font(34, true));
        painter_->drawText(QRectF(kMargin, 0, kColumn, 96), Qt::AlignVCenter | Qt::AlignLeft, qs(page.title));
        painter_->setFont(font(16));
        painter_->drawText(QRectF(kMargin, 0, kColumn, 96), Qt::AlignVCenter | Qt::AlignRight, guideName());
        painter_->setPen(kGrey);
        painter_->drawText(QRectF(0, kHeight - 50, kWidth, 30), Qt::AlignCenter, QStringLiteral("– %1 –").arg(number));
    }
    switch (page.kind) {
    case PageKind::Cover:
        drawCover();
        break;
    case PageKind::Contents:
        drawContents();
        break;
    case PageKind::Overview:
        drawOverview();
        break;
    case PageKind::Sights:
        drawSights();
        break;
    case PageKind::Map:
        drawMap();
        break;
    case PageKind::Food:
        drawFood();
        break;
    case PageKind::Tips:
        drawTips();
        break;
    }
}

void PdfMaker::drawCover()
{
    const QColor colour = QColor::fromRgb(guide_.colour);
    painter_->fillRect(QRectF(0, 0, kWidth, kHeight), colour);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(colour.lighter(130));
    painter_->drawEllipse(QPointF(kWidth * 0.8, kHeight * 0.25), 260, 260);
    painter_->setBrush(colour.darker(130));
    painter_->drawEllipse(QPointF(kWidth * 0.15, kHeight * 0.85), 220, 220);
    painter_->setPen(Qt::white);
    painter_->setFont(font(120, true));
    painter_->drawText(QRectF(0, 260, kWidth, 160), Qt::AlignCenter, qs(guide_.name));
    painter_->setFont(font(48));
    painter_->drawText(QRectF(0, 420, kWidth, 70), Qt::AlignCenter, qs(guide_.nameEn));
    painter_->setFont(font(26));
    painter_->drawText(QRectF(0, 500, kWidth, 40), Qt::AlignCenter,
                       qs("“" + guide_.taglineCn + "” · " + guide_.taglineEn));
    painter_->setFont(font(22));
    painter_->drawText(QRectF(0, 800, kWidth, 40), Qt::AlignCenter,
                       qs(guide_.countryCn + " " + guide_.countryEn + " · " + guide_.type));
    // The author line is left out when findAuthor found none.
    if (author_)
        painter_->drawText(QRectF(0, 850, kWidth, 40), Qt::AlignCenter, qs("作者：" + author_->name));
}

void PdfMaker::drawContents()
{
    qreal y = 140;
    // Lists every page, the cover included, as P1, P2 and so on in page order.
    for (std::size_t i = 0; i < guide_.pages.size(); ++i)
        y = text(y, QStringLiteral("P%1    %2").arg(i + 1).arg(qs(guide_.pages[i].title)), 26, kInk);
}

void PdfMaker::drawOverview()
{
    qreal y = text(130, qs("关于" + guide_.name), 30, kInk, true);
    y = text(y, qs(guide_.brief), 22, kInk);
    // Reads the first three POIs of the guide, so a guide with an Overview page needs at least
    // three.
    y = text(y + 10,
             qs(guide_.nameEn + ", " + guide_.taglineEn + ", rewards slow travel. This guide walks you to "
                + guide_.pois[0].enName + ", " + guide_.pois[1].enName + " and " + guide_.pois[2].enName
                + ", tells you where to eat and shop, and how to get around."),
             20, kInk);
    y = text(y + 10, qs("国家 Country：" + guide_.countryCn + " " + guide_.countryEn), 20, kGrey);
    // Links to the guide's web page that ContentWriter writes under linkBase_/files/web/, named by
    // namePy.
    linkText(kMargin, y + 20, qs("更多" + guide_.name + "资讯 More about " + guide_.nameEn + " ›"),
             linkBase_ + "/files/" + paths::webPage(guide_.namePy));
}

void PdfMaker::drawSights()
{
    const qreal y =
        text(130, qs(guide_.name + "最值得一去的地方。Tap a name for details, or open it on the map."), 20, kGrey);
    poiList(y + 10, {poicategory::kSight});
}

void PdfMaker::drawMap()
{
    const QRectF area(kMargin, 130, kColumn, 640);
    painter_->fillRect(area, QColor(236, 240, 232));
    painter_->setPen(QPen(QColor(210, 215, 205), 1));
    for (qreal x = area.left(); x < area.right(); x += 48)
        painter_->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    for (qreal y = area.top(); y < area.bottom(); y += 48)
        painter_->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    QPainterPath river(QPointF(area.left(), area.top() + 420));
    river.cubicTo(area.left() + 220, area.top() + 300, area.left() + 420, area.top() + 560, area.right(),
                  area.top() + 380);
    painter_->setPen(QPen(QColor(150, 190, 230), 18));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(river);

    const auto [minLat, maxLat] = std::minmax_element(guide_.pois.begin(), guide_.pois.end(),
                                                      [](const Poi &a, const Poi &b) { return a.lat < b.lat; });
    const auto [minLng, maxLng] = std::minmax_element(guide_.pois.begin(), guide_.pois.end(),
                                                      [](const Poi &a, const Poi &b) { return a.lng < b.lng; });
    // The spans are held to at least 1e-6, so POIs that share one latitude or longitude do not
    // divide by zero.
    const double latSpan = std::max(maxLat->lat - minLat->lat, 1e-6);
    const double lngSpan = std::max(maxLng->lng - minLng->lng, 1e-6);
    for (const Poi &poi : guide_.pois) {
        // Longitude maps onto area.width() - 260 = 412 points starting 40 in, which leaves room
        // for labels on the right. Latitude is inverted so that north is up: the highest POI sits
        // 40 points below the top and the lowest 40 above the bottom.
        const QPointF at(area.left() + 40 + (poi.lng - minLng->lng) / lngSpan * (area.width() - 260),
                         area.top() + 40 + (maxLat->lat - poi.lat) / latSpan * (area.height() - 80));
        painter_->setPen(QPen(Qt::white, 3));
        painter_->setBrush(PicturePainter::categoryColour(poi.categoryId));
        painter_->drawEllipse(at, 11, 11);
        painter_->setPen(kInk);
        painter_->setFont(font(17));
        QRectF label;
        painter_->drawText(QRectF(at.x() + 16, at.y() - 12, 220, 24), Qt::AlignLeft | Qt::AlignVCenter, qs(poi.cnName),
                           &label);
        // The link covers the drawn label and the 24 point square around the pin, so tapping
        // either one opens the map view.
        addLink(label.united(QRectF(at.x() - 12, at.y() - 12, 24, 24)), poiUri("map", poi.id));
    }
    text(area.bottom() + 20, QStringLiteral("点一个地点，在地图上查看它。Tap a place to see it on the map."), 18,
         kGrey);
}

void PdfMaker::drawFood()
{
    const qreal y =
        text(130, qs("在" + guide_.name + "，吃和逛同样重要。Markets, bistros and walks worth your time."), 20, kGrey);
    poiList(y + 10, {poicategory::kFood, poicategory::kShopping, poicategory::kExperience});
}

void PdfMaker::drawTips()
{
    qreal y = text(130, QStringLiteral("交通与住宿 Getting around and staying"), 26, kInk, true);
    // The transport and hotel entries follow the heading, and the advice text starts below the
    // last entry.
    y = poiList(y, {poicategory::kTransport, poicategory::kHotel});
    y = text(y + 10,
             QStringLiteral("Carry some cash for small shops, validate your tickets before boarding, and keep "
                            "a copy of your passport apart from the original."),
             20, kInk);
    linkText(kMargin, y + 10, QStringLiteral("联系编辑 Write to the editors ›"), "mailto:editors@example.com");
}

qreal PdfMaker::text(qreal y, const QString &text, int pixelSize, const QColor &colour, bool bold)
{
    painter_->setPen(colour);
    painter_->setFont(font(pixelSize, bold));
    QRectF used;
    painter_->drawText(QRectF(kMargin, y, kColumn, kHeight), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text,
                       &used);
    // Wraps the text in the column from y downwards and returns its bottom plus a gap of 0.6 of
    // the font size: 20 pixel text ending at 200 returns 212.
    return used.bottom() + pixelSize * 0.6;
}

qreal PdfMaker::linkText(qreal x, qreal y, const QString &label, const std::string &uri)
{
    QFont linkFont = font(20);
    linkFont.setUnderline(true);
    painter_->setFont(linkFont);
    painter_->setPen(kLinkBlue);
    QRectF used;
    painter_->drawText(QRectF(x, y, kWidth - kMargin - x, 40), Qt::AlignLeft | Qt::AlignTop, label, &used);
    // The link covers exactly the drawn label, as drawText's bounding rect reports it.
    addLink(used, uri);
    return used.bottom() + 12;
}

// Each entry takes a fixed 90 points: a bar in the category colour, the name with the category
// name 12 points to its right, and two links built by poiUri, one for details and one for the map.
qreal PdfMaker::poiEntry(qreal y, const Poi &poi)
{
    painter_->setBrush(PicturePainter::categoryColour(poi.categoryId));
    painter_->setPen(Qt::NoPen);
    painter_->drawRect(QRectF(kMargin, y + 4, 6, 60));
    painter_->setPen(kInk);
    painter_->setFont(font(24, true));
    QRectF name;
    painter_->drawText(QRectF(kMargin + 18, y, kColumn, 34), Qt::AlignLeft | Qt::AlignVCenter,
                       qs(poi.cnName + "  " + poi.enName), &name);
    painter_->setPen(kGrey);
    painter_->setFont(font(16));
    painter_->drawText(QRectF(name.right() + 12, y, 200, 34), Qt::AlignLeft | Qt::AlignVCenter, qs(poi.categoryName));
    QFont linkFont = font(18);
    linkFont.setUnderline(true);
    painter_->setFont(linkFont);
    painter_->setPen(kLinkBlue);
    QRectF details;
    painter_->drawText(QRectF(kMargin + 18, y + 38, 300, 28), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("查看详情 Details ›"), &details);
    addLink(details, poiUri("poi", poi.id));
    QRectF onMap;
    painter_->drawText(QRectF(details.right() + 40, y + 38, 300, 28), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("在地图上查看 On the map ›"), &onMap);
    addLink(onMap, poiUri("map", poi.id));
    return y + 90;
}

// Draws the guide's POIs of the given categories in the guide's own order, not grouped by
// category, and returns the y below the last one; when none match, y comes back unchanged.
qreal PdfMaker::poiList(qreal y, std::initializer_list<int> categories)
{
    for (const Poi &poi : guide_.pois)
        if (std::find(categories.begin(), categories.end(), poi.categoryId) != categories.end())
            y = poiEntry(y, poi);
    return y;
}

void PdfMaker::addLink(const QRectF &rect, const std::string &uri)
{
    // Valid only inside make, after links_ has its list for the current page.
    links_.back().push_back({rect.left(), rect.top(), rect.right(), rect.bottom(), uri});
}

QFont PdfMaker::font(int pixelSize, bool bold) const
{
    // The font is asked for by family name, so Qt falls back to another font when that family is
    // not installed.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString PdfMaker::guideName() const
{
    return qs(guide_.name + " " + guide_.nameEn + " · 途笺");
}

} // namespace guideserver
