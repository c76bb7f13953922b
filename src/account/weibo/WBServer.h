#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

// Where Weibo's API is and what it is trusted by: the settings WEIBO_BASE,
// WEIBO_CA_CERT and WEIBO_REDIRECT_URI.
class WBServer {
public:
    // The API base followed by path ("oauth2/authorize", "2/statuses/update.json").
    static QString url(const QString &path);
    static QUrl apiBase();
    // The certificates trusted for the API base besides the system's; empty
    // when none is set or the file holds none.
    static QList<QSslCertificate> trustedCertificates();
    static QString defaultRedirectURI();
};
