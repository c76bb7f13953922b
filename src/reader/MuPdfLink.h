#pragma once

#include <mupdf/fitz.h>

#include <QList>
#include <QRectF>
#include <QString>

// One address link of a page.
struct MuPdfLink {
    // Null when the address is not plain ASCII.
    QString linkUrl;
    // In page points, from the page's top-left corner.
    QRectF rect;

    // The page's address links in the engine's order. Links to a page of the
    // document ("#page=...") and to files ("file:...") carry no address the
    // reader can follow and are left out. Render queue only.
    static QList<MuPdfLink> linksOfPage(fz_context *ctx, fz_page *page);
};
