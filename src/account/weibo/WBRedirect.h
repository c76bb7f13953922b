#pragma once

#include <QString>
#include <QUrl>

// What a navigation of the authorise page means: a load like any other, the
// return to the redirect address with a code, or a return that ends the
// authorisation without one (refused, or not ours: wrong or missing state,
// no code, the code twice).
struct WBRedirect {
    enum class Kind { Elsewhere, Code, Refused };

    Kind kind = Kind::Elsewhere;
    QString code;

    // Only an address whose scheme, host, port and path equal redirectURI's
    // is a return; its query is read as parameters.
    static WBRedirect read(const QUrl &url, const QUrl &redirectURI, const QString &state);
};
