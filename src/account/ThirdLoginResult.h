#pragma once

#include <QString>
#include <QUrl>

// What a finished page of the login site says. The site ends a log-in on a
// page whose whole text is a JSON object: "status" 1 with "data" /
// "access_token" and "data" / "userinfo" / "username", or another status.
// Only a page from the login site itself (scheme, host, port and path
// prefix) can give a result, and a status 1 without a token is a failure.
struct ThirdLoginResult {
    enum class Kind { None, Failed, Succeeded };

    static ThirdLoginResult read(const QUrl &page, const QString &text, const QUrl &loginSite);

    Kind kind = Kind::None;
    QString accessToken;
    QString userName;
};
