#pragma once

#include <mupdf/fitz.h>

#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

// One address link of a page.
struct MuPdfLink {
    // Null when the address is not plain ASCII.
    QString linkUrl;
    // In page points, from the page's top-left corner.
    QRectF rect;

    // The address to open, or an empty URL when there is none.
    QUrl url() const;

    // The page's http, https and mailto links in the engine's order (the
    // scheme in any case); links of any other kind are left out. Render queue
    // only.
    static QList<MuPdfLink> linksOfPage(fz_context *ctx, fz_page *page);
};
