/*
 * Wraps one engine page, made through the engine library with this view as both its host and its
 * parent, in a widget the page fills. The engine reports back through the host methods: loads
 * update the loading state and a load counter and reach the delegate, navigations and certificate
 * errors are decided here, and size changes refit the zoom. The long-press recognizer is attached
 * to each widget inside the page's widget, now and whenever one is added.
 */
#include "platform/web/WebView.h"

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/web/WebEngineLibrary.h"
#include "platform/web/WebLogging.h"

#include <QChildEvent>

namespace platform::web {

namespace {

// The page's long press: a held left button, as the browser's menus expect.
constexpr int kLongPressMs = 1000;
constexpr int kLongPressMovement = 20;
// A page is never zoomed out further than this to fit.
constexpr qreal kSmallestFitZoom = 0.25;

// Compares scheme, host and port only; a URL without a port gives -1 on both sides.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(-1) == b.port(-1);
}

} // namespace

WebView::WebView(QWidget *parent)
    : QWidget(parent)
    , engine_(WebEngineLibrary::make(this, this))
    , longPress_(new ui::LongPressGestureRecognizer(
          [this](ui::LongPressGestureRecognizer *press) {
              // The recognizer reports a point in the widget that was pressed; it is mapped into
              // this view's coordinates, or passed on as is when there is no such widget.
              const QPoint point = press->location();
              emit longPressed(press->view() ? press->view()->mapTo(this, point) : point);
          },
          this))
{
    longPress_->setMinimumPressDuration(kLongPressMs);
    longPress_->setAllowableMovement(kLongPressMovement);
    longPress_->setRecognizesRightClick(true);
    // Taking the focus hands it to the page, so that keys scroll it.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(engine_->widget());
    // The page's render widget comes and goes with the page's process.
    engine_->widget()->installEventFilter(this);
    // Render widgets that already exist get the recognizer here; later ones arrive through
    // eventFilter.
    for (QObject *child : engine_->widget()->children())
        watchInput(child);
}

WebView::~WebView()
{
    // The page goes first: what it still tells must not reach a view half gone.
    engine_->widget()->removeEventFilter(this);
    engine_.reset();
}

void WebView::loadChanged(LoadStatus status, const QString &errorString)
{
    WebViewDelegate *delegate = delegate_.get();
    switch (status) {
    case LoadStatus::Started:
        loading_ = true;
        // A new generation makes pageText drop text still on its way for the earlier page; the
        // load deadline keeps running.
        ++loadGeneration_;
        if (delegate)
            delegate->webViewDidStartLoad(this);
        break;
    case LoadStatus::Succeeded:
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

void WebView::deleteCookies(const QUrl &url)
{
    WebEngineLibrary::deleteCookies(url);
}

void WebView::loadRequest(const QUrl &url, int timeoutMs)
{
    // A deadline left from an earlier request is cancelled, so it cannot stop this load.
    loadDeadline_.cancel();
    engine_->load(url);
    if (timeoutMs > 0)
        loadDeadline_ = foundation::after(timeoutMs, this, [this] {
            // Only a load still running is stopped; a finished one has already cancelled this
            // timer.
            if (loading_)
                stopLoading();
        });
}

void WebView::pageText(std::function<void(const QString &)> result)
{
    // A load started before the text arrives raises loadGeneration_, and the text is then dropped;
    // self becomes null if the view is destroyed meanwhile.
    const quint64 generation = loadGeneration_;
    QPointer<WebView> self(this);
    engine_->toPlainText([self, generation, result = std::move(result)](const QString &text) {
        if (self && self->loadGeneration_ == generation)
            result(text);
    });
}

QPointF WebView::scrollOffset() const
{
    return engine_->scrollPosition();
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
    // contentsSize is in page pixels at the current zoom.
    const qreal pageWidth = engine_->contentsSize().width() / engine_->zoomFactor();
    // pageWidth is the width at zoom 1: 800 pixels shown at zoom 0.5 is a 1600-pixel page. An
    // empty page leaves the zoom alone.
    if (!scalesPageToFit_ || pageWidth <= 0)
        return;
    // A 1600-pixel page in an 800-pixel view gives 0.5; in a 300-pixel view 0.1875 is raised to
    // 0.25; a narrower page stays at 1, never zoomed in.
    const qreal zoom = qBound(kSmallestFitZoom, width() / pageWidth, 1.0);
    // An equal zoom is not set again, so the size change that a new zoom causes ends here.
    if (!qFuzzyCompare(zoom, engine_->zoomFactor()))
        engine_->setZoomFactor(zoom);
}

void WebView::trustCertificates(const QUrl &origin, const QList<QSslCertificate> &certificates)
{
    trustedOrigin_ = origin;
    trustedCertificates_ = certificates;
}

bool WebView::acceptCertificate(const QUrl &url, const QList<QSslCertificate> &chain, const QString &description)
{
    // Only the chain's first certificate is compared, and only for the trusted origin; an empty
    // chain is refused.
    if (!chain.isEmpty() && sameOrigin(url, trustedOrigin_) && trustedCertificates_.contains(chain.first()))
        return true;
    qCDebug(lcWeb) << "certificate refused for" << url.host() << description;
    return false;
}

void WebView::consoleMessage(const QString &message)
{
    // The source names the page's address, which may carry a code or a token.
    qCDebug(lcWeb) << "console:" << message;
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
    return engine_->canGoBack();
}

bool WebView::canGoForward() const
{
    return engine_->canGoForward();
}

QUrl WebView::currentURL() const
{
    return engine_->url();
}

void WebView::evaluateJavaScript(const QString &script, ScriptResult result, World world)
{
    engine_->runJavaScript(script, world == World::Isolated, std::move(result));
}

QWidget *WebView::inputWidget() const
{
    return engine_->widget()->focusProxy();
}

void WebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page's widget covers the whole view, and the new width may change the fitting zoom.
    engine_->widget()->setGeometry(rect());
    fitPage();
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    // A child added to the page's widget, such as a new render widget, gets the long press; the
    // event then goes on to the base handler.
    if (watched == engine_->widget() && event->type() == QEvent::ChildAdded)
        watchInput(static_cast<QChildEvent *>(event)->child());
    return QWidget::eventFilter(watched, event);
}

bool WebView::acceptNavigation(const QUrl &url, bool isMainFrame)
{
    WebViewDelegate *delegate = delegate_.get();
    // With no delegate every navigation is allowed.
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
