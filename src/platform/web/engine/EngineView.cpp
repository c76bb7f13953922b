#include "platform/web/engine/EngineView.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QQuickWindow>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace platform::web {

namespace {

// The cookies the shared profile holds, as its store reports them.
QList<QNetworkCookie> &knownCookies()
{
    static QList<QNetworkCookie> cookies;
    return cookies;
}

// The engine reads its flags once, when the first page starts it: its own
// logging (start-up, certificates, GPU) is kept to fatal errors, and its
// start-up report (info lines) is off, so the terminal holds warnings only.
// Flags already given stay; QT_LOGGING_RULES still turns the report on.
void quietenEngine()
{
    static const bool quietened = [] {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        flags.append(" --disable-logging --log-level=3");
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false"));
        return qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    }();
    Q_UNUSED(quietened);
}

// The page's widget paints into the window's own raster store, as every other
// widget does. A widget drawn through the GPU would make Qt remake the
// window's native surface for GPU composition when the first page is shown,
// the whole window black meanwhile; making the window so from the start
// would slow every start, web page or not.
void paintLikeOtherWidgets()
{
    static const bool chosen = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(chosen);
}

bool cookieBelongsTo(const QNetworkCookie &cookie, const QUrl &url)
{
    QString domain = cookie.domain();
    if (domain.startsWith(u'.'))
        domain.remove(0, 1);
    const QString host = url.host();
    const bool domainMatches = host == domain || host.endsWith(u'.' + domain);
    return domainMatches && url.path().startsWith(cookie.path());
}

WebEngineHost::LoadStatus loadStatus(QWebEngineLoadingInfo::LoadStatus status)
{
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return WebEngineHost::LoadStatus::Started;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return WebEngineHost::LoadStatus::Succeeded;
    default:
        return WebEngineHost::LoadStatus::Failed;
    }
}

} // namespace

// Hands every navigation, frames and redirects included, and every
// certificate error to the host.
class EngineView::Page : public QWebEnginePage {
public:
    Page(WebEngineHost *host, QObject *parent)
        : QWebEnginePage(EngineView::sharedProfile(), parent)
        , host_(host)
    {
        connect(this, &QWebEnginePage::certificateError, this, [this](QWebEngineCertificateError error) {
            if (host_->acceptCertificate(error.url(), error.certificateChain(), error.description()))
                error.acceptCertificate();
            else
                error.rejectCertificate();
        });
        connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
            host_->loadChanged(loadStatus(info.status()), info.errorString());
        });
        connect(this, &QWebEnginePage::contentsSizeChanged, this, [this] { host_->contentsSizeChanged(); });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        return host_->acceptNavigation(url, isMainFrame);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int, const QString &) override
    {
        host_->consoleMessage(message);
    }

private:
    WebEngineHost *host_;
};

EngineView::EngineView(WebEngineHost *host, QWidget *parent)
    : QWebEngineView((quietenEngine(), paintLikeOtherWidgets(), parent))
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setPage(new Page(host, this));
}

QWebEngineProfile *EngineView::sharedProfile()
{
    // Off the record: cookies, cache and storage live in memory only.
    static QWebEngineProfile *profile = [] {
        auto *made = new QWebEngineProfile(qApp);
        QWebEngineCookieStore *store = made->cookieStore();
        QObject::connect(store, &QWebEngineCookieStore::cookieAdded, made,
                         [](const QNetworkCookie &cookie) { knownCookies().append(cookie); });
        QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, made, [](const QNetworkCookie &cookie) {
            knownCookies().removeIf([&cookie](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
        });
        return made;
    }();
    return profile;
}

void EngineView::deleteCookies(const QUrl &url)
{
    QWebEngineCookieStore *store = sharedProfile()->cookieStore();
    for (const QNetworkCookie &cookie : knownCookies())
        if (cookieBelongsTo(cookie, url))
            store->deleteCookie(cookie);
}

bool EngineView::canGoBack() const
{
    return history()->canGoBack();
}

bool EngineView::canGoForward() const
{
    return history()->canGoForward();
}

void EngineView::runJavaScript(const QString &script, bool isolated, std::function<void(const QVariant &)> result)
{
    const quint32 worldId = isolated ? QWebEngineScript::ApplicationWorld : QWebEngineScript::MainWorld;
    if (result)
        page()->runJavaScript(script, worldId, std::move(result));
    else
        page()->runJavaScript(script, worldId);
}

void EngineView::toPlainText(std::function<void(const QString &)> result)
{
    page()->toPlainText(std::move(result));
}

QPointF EngineView::scrollPosition() const
{
    return page()->scrollPosition();
}

QSizeF EngineView::contentsSize() const
{
    return page()->contentsSize();
}

} // namespace platform::web

extern "C" Q_DECL_EXPORT platform::web::WebEngine *tujianMakeWebEngine(platform::web::WebEngineHost *host,
                                                                       QWidget *parent)
{
    return new platform::web::EngineView(host, parent);
}

extern "C" Q_DECL_EXPORT void tujianDeleteWebEngineCookies(const QUrl &url)
{
    platform::web::EngineView::deleteCookies(url);
}
