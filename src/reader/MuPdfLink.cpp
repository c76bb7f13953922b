#include "reader/MuPdfLink.h"

#include <cstring>

namespace {

bool isAddress(fz_context *ctx, const char *uri)
{
    return uri && fz_is_external_link(ctx, uri) && std::strncmp(uri, "file:", 5) != 0;
}

QString asciiText(const char *text)
{
    for (const char *c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) > 0x7f)
            return {};
    return QString::fromLatin1(text);
}

} // namespace

QList<MuPdfLink> MuPdfLink::linksOfPage(fz_context *ctx, fz_page *page)
{
    QList<MuPdfLink> links;
    fz_link *first = nullptr;
    fz_var(first);
    fz_try(ctx) first = fz_load_links(ctx, page);
    fz_catch(ctx) return links;
    for (fz_link *link = first; link; link = link->next) {
        if (!isAddress(ctx, link->uri))
            continue;
        const fz_rect r = link->rect;
        links.append({asciiText(link->uri), QRectF(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0)});
    }
    fz_drop_link(ctx, first);
    return links;
}
