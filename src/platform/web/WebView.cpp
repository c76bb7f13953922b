#include "platform/web/WebView.h"

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/web/WebLogging.h"

#include <QApplication>
#include <QChildEvent>
#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace platform::web {

namespace {

// The page's long press: a held left button, as the browser's menus expect.
constexpr int kLongPressMs = 1000;
constexpr int kLongPressMovement = 20;
// A page is never zoomed out further than this to fit.
constexpr qreal kSmallestFitZoom = 0.25;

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
QWebEngineView *quietEngineView(QWidget *parent)
{
    static const bool quietened = [] {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        flags.append(" --disable-logging --log-level=3");
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false"));
        return qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    }();
    Q_UNUSED(quietened);
    return new QWebEngineView(parent);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(-1) == b.port(-1);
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

} // namespace

// Hands every navigation, frames and redirects included, to the view's
// delegate, and certificate errors to the view's trust.
class WebView::Page : public QWebEnginePage {
public:
    Page(WebView *view, QObject *parent)
        : QWebEnginePage(WebView::sharedProfile(), parent)
        , view_(view)
    {
        connect(this, &QWebEnginePage::certificateError, this, [this](QWebEngineCertificateError error) {
            if (view_->acceptsCertificate(error.url(), error.certificateChain())) {
                error.acceptCertificate();
                return;
            }
            qCDebug(lcWeb) << "certificate refused for" << error.url().host() << error.description();
            error.rejectCertificate();
        });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        return view_->acceptNavigation(url, isMainFrame);
    }
    // The source names the page's address, which may carry a code or a token.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int, const QString &) override
    {
        qCDebug(lcWeb) << "console:" << message;
    }

private:
    WebView *view_;
};

WebView::WebView(QWidget *parent)
    : QWidget(parent)
    , engine_(quietEngineView(this))
    , longPress_(new ui::LongPressGestureRecognizer(
          [this](ui::LongPressGestureRecognizer *press) {
              const QPoint point = press->location();
              emit longPressed(press->view() ? press->view()->mapTo(this, point) : point);
          },
          this))
{
    longPress_->setMinimumPressDuration(kLongPressMs);
    longPress_->setAllowableMovement(kLongPressMovement);
    longPress_->setRecognizesRightClick(true);
    engine_->setContextMenuPolicy(Qt::NoContextMenu);
    // The page's render widget comes and goes with the page's process.
    engine_->installEventFilter(this);
    auto *page = new Page(this, engine_);
    engine_->setPage(page);
    for (QObject *child : engine_->children())
        watchInput(child);
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) { loadChanged(info.status(), info.errorString()); });
    connect(page, &QWebEnginePage::contentsSizeChanged, this, &WebView::fitPage);
}

void WebView::loadChanged(int status, const QString &errorString)
{
    WebViewDelegate *delegate = delegate_.get();
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        loading_ = true;
        ++loadGeneration_;
        if (delegate)
            delegate->webViewDidStartLoad(this);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        loading_ = false;
        loadDeadline_.cancel();
        if (delegate)
            delegate->webViewDidFinishLoad(this);
        break;
    default:
        loading_ = false;
        loadDeadline_.cancel();
        qCDebug(lcWeb) << "load ended without a page:" << errorString;
        if (delegate)
            delegate->didFailLoadWithError(this, errorString);
        break;
    }
}

QWebEngineProfile *WebView::sharedProfile()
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

void WebView::deleteCookies(const QUrl &url)
{
    QWebEngineCookieStore *store = sharedProfile()->cookieStore();
    for (const QNetworkCookie &cookie : knownCookies())
        if (cookieBelongsTo(cookie, url))
            store->deleteCookie(cookie);
}

void WebView::loadRequest(const QUrl &url, int timeoutMs)
{
    loadDeadline_.cancel();
    engine_->load(url);
    if (timeoutMs > 0)
        loadDeadline_ = foundation::after(timeoutMs, this, [this] {
            if (loading_)
                stopLoading();
        });
}

void WebView::pageText(std::function<void(const QString &)> result)
{
    const quint64 generation = loadGeneration_;
    QPointer<WebView> self(this);
    engine_->page()->toPlainText([self, generation, result = std::move(result)](const QString &text) {
        if (self && self->loadGeneration_ == generation)
            result(text);
    });
}

QPointF WebView::scrollOffset() const
{
    return engine_->page()->scrollPosition();
}

void WebView::setScalesPageToFit(bool fit)
{
    scalesPageToFit_ = fit;
    if (fit)
        fitPage();
    else
        engine_->setZoomFactor(1);
}

qreal WebView::zoomFactor() const
{
    return engine_->zoomFactor();
}

void WebView::fitPage()
{
    QWebEnginePage *page = engine_->page();
    // contentsSize is in page pixels at the current zoom.
    const qreal pageWidth = page->contentsSize().width() / page->zoomFactor();
    if (!scalesPageToFit_ || pageWidth <= 0)
        return;
    const qreal zoom = qBound(kSmallestFitZoom, width() / pageWidth, 1.0);
    if (!qFuzzyCompare(zoom, page->zoomFactor()))
        page->setZoomFactor(zoom);
}

void WebView::trustCertificates(const QUrl &origin, const QList<QSslCertificate> &certificates)
{
    trustedOrigin_ = origin;
    trustedCertificates_ = certificates;
}

bool WebView::acceptsCertificate(const QUrl &url, const QList<QSslCertificate> &chain) const
{
    return !chain.isEmpty() && sameOrigin(url, trustedOrigin_) && trustedCertificates_.contains(chain.first());
}

void WebView::loadHTMLString(const QString &html, const QUrl &baseURL)
{
    engine_->setHtml(html, baseURL);
}

void WebView::stopLoading()
{
    engine_->stop();
}

void WebView::reload()
{
    engine_->reload();
}

void WebView::goBack()
{
    engine_->back();
}

void WebView::goForward()
{
    engine_->forward();
}

bool WebView::canGoBack() const
{
    return engine_->history()->canGoBack();
}

bool WebView::canGoForward() const
{
    return engine_->history()->canGoForward();
}

QUrl WebView::currentURL() const
{
    return engine_->url();
}

void WebView::evaluateJavaScript(const QString &script, ScriptResult result, World world)
{
    const quint32 worldId = world == World::Page ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld;
    if (result)
        engine_->page()->runJavaScript(script, worldId, std::move(result));
    else
        engine_->page()->runJavaScript(script, worldId);
}

QWidget *WebView::inputWidget() const
{
    return engine_->focusProxy();
}

void WebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    engine_->setGeometry(rect());
    fitPage();
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == engine_ && event->type() == QEvent::ChildAdded)
        watchInput(static_cast<QChildEvent *>(event)->child());
    return QWidget::eventFilter(watched, event);
}

bool WebView::acceptNavigation(const QUrl &url, bool isMainFrame)
{
    WebViewDelegate *delegate = delegate_.get();
    const bool accepted = !delegate || delegate->shouldStartLoadWithRequest(this, url, isMainFrame);
    if (!accepted)
        qCDebug(lcWeb) << "navigation refused:" << url.scheme();
    return accepted;
}

void WebView::watchInput(QObject *child)
{
    if (auto *widget = qobject_cast<QWidget *>(child))
        longPress_->addToView(widget);
}

} // namespace platform::web
