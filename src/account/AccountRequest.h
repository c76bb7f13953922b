#pragma once

#include "platform/net/HttpRequest.h"

#include <QString>
#include <QUrl>

// The requests the account screens compose themselves, beside the open API:
// the log-in and registration forms and the web log-in's page. Each carries
// the client credentials; the forms carry a password too, so no redirect may
// take them to another origin.
class AccountRequest {
public:
    static platform::net::HttpRequest login(const QString &name, const QString &password);
    static platform::net::HttpRequest registration(const QString &email, const QString &name, const QString &password);
    // The partner's log-in page on the log-in site.
    static QUrl webLogin(const QString &partner);
    // The log-in site's page for a forgotten password.
    static QUrl passwordPage();
};
