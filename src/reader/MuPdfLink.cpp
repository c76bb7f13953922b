#include "reader/MuPdfLink.h"

#include <QByteArray>

#include <cstring>

namespace {

// Only web and mail addresses may leave the reader; any other scheme (files,
// scripts, other programs) is dropped however it is spelt. Links within the
// document ("#page=") carry no scheme and are dropped too.
bool isAddress(const char *uri)
{
    if (!uri)
        return false;
    for (const char *scheme : {"http:", "https:", "mailto:"})
        if (qstrnicmp(uri, scheme, std::strlen(scheme)) == 0)
            return true;
    return false;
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
        if (!isAddress(link->uri))
            continue;
        const fz_rect r = link->rect;
        links.append({asciiText(link->uri), QRectF(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0)});
    }
    fz_drop_link(ctx, first);
    return links;
}

QUrl MuPdfLink::url() const
{
    // Real guides carry raw spaces in their addresses; the tolerant reading
    // percent-encodes them instead of rejecting the address.
    const QUrl parsed(linkUrl, QUrl::TolerantMode);
    return parsed.isValid() ? parsed : QUrl();
}
