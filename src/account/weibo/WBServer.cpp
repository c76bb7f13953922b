/*
 * Reads the Weibo endpoints and trust settings from the application Settings on each call, without
 * caching.
 */
#include "account/weibo/WBServer.h"

#include "account/weibo/WeiboLogging.h"
#include "platform/services/Settings.h"

using platform::services::Settings;

QString WBServer::url(const QString &path)
{
    // The path is appended as is, so WEIBO_BASE must end in "/" for a path such as
    // "oauth2/authorize".
    return Settings::value(QStringLiteral("WEIBO_BASE")) + path;
}

QUrl WBServer::apiBase()
{
    return QUrl(Settings::value(QStringLiteral("WEIBO_BASE")));
}

QList<QSslCertificate> WBServer::trustedCertificates()
{
    const QString file = Settings::value(QStringLiteral("WEIBO_CA_CERT"));
    // An unset WEIBO_CA_CERT yields no extra certificates and no warning.
    if (file.isEmpty())
        return {};
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(file, QSsl::Pem);
    if (certificates.isEmpty())
        qCWarning(lcWeibo, "WEIBO_CA_CERT names no readable PEM certificate");
    return certificates;
}

QString WBServer::defaultRedirectURI()
{
    return Settings::value(QStringLiteral("WEIBO_REDIRECT_URI"));
}
