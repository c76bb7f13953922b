#pragma once

#include "poi/PoiListEntry.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

// What the reader does with a link tapped in a page (ReaderLinkDispatch).
namespace readerlink {

// Nothing at all.
struct Drop {
    bool operator==(const Drop &) const = default;
};

// A plain web page, shown in the in-app browser over the reader.
struct OpenInAppBrowser {
    QUrl url;
    bool operator==(const OpenInAppBrowser &) const = default;
};

// A secure web page, handed to the desktop (ExternalOpener).
struct OpenOutside {
    QUrl url;
    bool operator==(const OpenOutside &) const = default;
};

// A new mail in the desktop's mail program (MailHandoff); the link's other
// fields (copies, attachments) are not carried.
struct HandOffMail {
    QString address;
    QString subject;
    QString body;
    bool operator==(const HandOffMail &) const = default;
};

// A newer edition shows POIs on a map: the alert that offers the store page.
struct ShowUpdateInvitation {
    bool operator==(const ShowUpdateInvitation &) const = default;
};

// A toast at the centre of the reader, without shadow.
struct ShowToast {
    QString message;
    double duration = 0;
    bool operator==(const ShowToast &) const = default;
};

// The map panel on one POI of the guide's list.
struct OpenMapOnPoi {
    PoiInfo poiInfo;
    bool operator==(const OpenMapOnPoi &) const = default;
};

// The POI panel, which loads the POI by its id; poiInfo when the guide's list
// has the POI.
struct OpenPoiPanel {
    qint32 poiId = 0;
    std::optional<PoiInfo> poiInfo;
    bool operator==(const OpenPoiPanel &) const = default;
};

} // namespace readerlink

using ReaderLinkAction = std::variant<readerlink::Drop, readerlink::OpenInAppBrowser, readerlink::OpenOutside,
                                      readerlink::HandOffMail, readerlink::ShowUpdateInvitation, readerlink::ShowToast,
                                      readerlink::OpenMapOnPoi, readerlink::OpenPoiPanel>;
