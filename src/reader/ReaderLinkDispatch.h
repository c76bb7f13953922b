#pragma once

#include "reader/ReaderLinkAction.h"

// Decides what a link tapped in a page does. Links come from downloaded
// guides, so only secure web addresses and mail leave the program; plain web
// addresses open in the in-app browser, those naming one of the guide's POIs
// ("local_poi_id") open the map or the POI panel, and any other scheme, or
// none, is dropped (its scheme logged). A pure function of its inputs.
class ReaderLinkDispatch {
public:
    struct Context {
        // A newer edition has the map: POI links invite to update instead.
        bool existAdvanced = false;
        bool reachable = true;
        // The reader's copy of the guide's POI list.
        PoiList poiList;
    };

    static ReaderLinkAction actionForLink(const QString &address, const Context &context);

private:
    static bool isPoiLink(const QString &address);
    static ReaderLinkAction poiLinkAction(const QString &address, const Context &context);
    static readerlink::HandOffMail mailOf(const QUrl &url);
};
