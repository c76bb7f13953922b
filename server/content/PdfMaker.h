#pragma once

#include "content/Catalog.h"
#include "content/PdfLinker.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

class QColor;
class QPainter;

namespace guideserver {

// Draws a guide's booklet: one page per entry of its page plan, in Chinese and
// English, with web links and links to the guide's POIs as the reader expects
// them ("http://…/poi/?local_poi_id=ID" opens the POI, ".../map/?local_poi_id=ID"
// the map on it).
class PdfMaker {
public:
    // linkBase: the server's own address ("http://host:port"), which the pages link to.
    PdfMaker(const Guide &guide, const Author *author, std::string linkBase);
    std::string make();

private:
    void drawPage(const Page &page, int number);
    void drawCover();
    void drawContents();
    void drawOverview();
    void drawSights();
    void drawMap();
    void drawFood();
    void drawTips();

    qreal text(qreal y, const QString &text, int pixelSize, const QColor &colour, bool bold = false);
    qreal linkText(qreal x, qreal y, const QString &label, const std::string &uri);
    qreal poiEntry(qreal y, const Poi &poi);
    qreal poiList(qreal y, std::initializer_list<int> categories);
    void addLink(const QRectF &rect, const std::string &uri);
    QFont font(int pixelSize, bool bold = false) const;
    QString guideName() const;

    std::string poiUri(const char *kind, int poiId) const;

    const Guide &guide_;
    const Author *author_;
    std::string linkBase_;
    QPainter *painter_ = nullptr;
    std::vector<std::vector<PdfLink>> links_;
};

} // namespace guideserver
