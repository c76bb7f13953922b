/*
 * Strips one trailing ".png" so that file-style names reach the platform images:
 * "poi_add_comment.png" becomes "poi_add_comment". showPhoto passes an empty address for anything
 * that is not a web address, so only the placeholder shows.
 */
#include "poi/PoiImages.h"

#include "platform/net/WebAddress.h"
#include "platform/ui/Images.h"

#include <QUrl>

QString PoiImages::baseName(const QString &fileName)
{
    static const QString kSuffix = QStringLiteral(".png");
    return fileName.endsWith(kSuffix) ? fileName.chopped(kSuffix.size()) : fileName;
}

QPixmap PoiImages::named(const QString &fileName)
{
    return platform::ui::Images::named(baseName(fileName));
}

void PoiImages::showPhoto(QLabel *view, const QString &address, platform::net::ImageCache::Decode decode)
{
    const bool web = platform::net::isWebAddress(QUrl(address));
    platform::net::ImageCache::setImage(view, web ? address : QString(),
                                        platform::ui::Images::named(QStringLiteral("poi_cover_scroller_default")),
                                        decode);
}
