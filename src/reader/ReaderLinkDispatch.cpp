/*
 * Maps a tapped link's address to one ReaderLinkAction. actionForLink branches on the URL scheme.
 * poiLinkAction handles plain web links that name a POI: it checks the context's update and
 * reachability flags, then reads the id from the address and looks it up in the guide's list.
 * mailOf pulls the mailto fields. Apart from a warning for dropped schemes, the result depends
 * only on the address and the context.
 */
#include "reader/ReaderLinkDispatch.h"

#include "reader/ReaderLogging.h"

#include <QUrlQuery>

using namespace readerlink;

namespace {

const QString kPoiIdQuery = QStringLiteral("?local_poi_id=");

// The id after the first "?local_poi_id=", read as its leading integer;
// none when the address has no such query.
std::optional<qint32> poiIdOf(const QString &address)
{
    const qsizetype at = address.indexOf(kPoiIdQuery);
    if (at < 0)
        return std::nullopt;
    // For "h/map/?local_poi_id=42&x=1" the text handed to integerOf is "42&x=1".
    return PoiListEntry::integerOf(address.mid(at + kPoiIdQuery.size()));
}

std::optional<PoiInfo> poiInfoOf(const PoiList &list, qint32 poiId)
{
    const auto entry = PoiListEntry::firstWithId(list, poiId);
    // Only the first entry with the id is used; an id absent from the list gives no info rather
    // than an error.
    return entry ? std::optional(entry->poiInfoDictionary()) : std::nullopt;
}

bool isMapLink(const QString &address)
{
    return address.contains(QLatin1String("/map/?local_poi_id="))
           || address.contains(QLatin1String("/map_typename_city_cityid_"));
}

} // namespace

ReaderLinkAction ReaderLinkDispatch::actionForLink(const QString &address, const Context &context)
{
    const QUrl url(address);
    // An invalid URL yields an empty scheme, which falls through to the drop branch.
    const QString scheme = url.isValid() ? url.scheme() : QString();
    if (scheme == QLatin1String("http"))
        return isPoiLink(address) ? poiLinkAction(address, context) : ReaderLinkAction(OpenInAppBrowser{url});
    if (scheme == QLatin1String("https"))
        return OpenOutside{url};
    if (scheme == QLatin1String("mailto"))
        return mailOf(url);
    qCWarning(lcReader, "dropped a page link of scheme \"%s\"", qPrintable(scheme));
    return Drop{};
}

// One of the address's pieces, split at every "?", "&" and "=", is "local_poi_id".
bool ReaderLinkDispatch::isPoiLink(const QString &address)
{
    // Splitting at every separator lets the name match in any query field, e.g.
    // "a?x=1&local_poi_id=7" yields the piece "local_poi_id".
    for (const QString &query : address.split(u'?'))
        for (const QString &field : query.split(u'&'))
            if (field.split(u'=').contains(QLatin1String("local_poi_id")))
                return true;
    return false;
}

ReaderLinkAction ReaderLinkDispatch::poiLinkAction(const QString &address, const Context &context)
{
    // The update invitation wins over everything, then the offline toast; both come before the id
    // is even read.
    if (context.existAdvanced)
        return ShowUpdateInvitation{};
    if (!context.reachable)
        return ShowToast{QStringLiteral("貌似网络有点不好，检查一下吧..."), 1.5};
    const std::optional<qint32> poiId = poiIdOf(address);
    // An address that passes isPoiLink but lacks the exact "?local_poi_id=" text, such as
    // "a?x=1&local_poi_id=7", ends here as a drop.
    if (!poiId)
        return Drop{};
    if (isMapLink(address)) {
        const std::optional<PoiInfo> info = poiInfoOf(context.poiList, *poiId);
        // The map needs the POI's info, so a POI missing from the list gives a failure toast. The
        // panel below can load by id alone.
        return info ? ReaderLinkAction(OpenMapOnPoi{*info}) : ShowToast{QStringLiteral("获取数据失败"), 1.0};
    }
    return OpenPoiPanel{*poiId, poiInfoOf(context.poiList, *poiId)};
}

// The address and the first subject and body (field names in any case).
HandOffMail ReaderLinkDispatch::mailOf(const QUrl &url)
{
    // The mailto path is the address; the query items supply the subject and body.
    HandOffMail mail{url.path(QUrl::FullyDecoded), {}, {}};
    std::optional<QString> subject, body;
    for (const auto &[name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // The first occurrence of each name wins and later ones are ignored; fields with other
        // names, such as cc, are skipped.
        if (!subject && name.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0)
            subject = value;
        else if (!body && name.compare(QLatin1String("body"), Qt::CaseInsensitive) == 0)
            body = value;
    }
    mail.subject = subject.value_or(QString());
    mail.body = body.value_or(QString());
    return mail;
}
