#include "platform/web/WebView.h"

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/web/WebLogging.h"

#include <QApplication>
#include <QChildEvent>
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

} // namespace

// Hands every navigation, frames included, to the view's delegate.
class WebView::Page : public QWebEnginePage {
public:
    Page(WebView *view, QObject *parent)
        : QWebEnginePage(WebView::sharedProfile(), parent)
        , view_(view)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        return view_->acceptNavigation(url, isMainFrame);
    }

private:
    WebView *view_;
};

WebView::WebView(QWidget *parent)
    : QWidget(parent)
    , engine_(new QWebEngineView(this))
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
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        WebViewDelegate *delegate = delegate_.get();
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            loading_ = true;
            if (delegate)
                delegate->webViewDidStartLoad(this);
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            loading_ = false;
            if (delegate)
                delegate->webViewDidFinishLoad(this);
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            loading_ = false;
            qCDebug(lcWeb) << "load ended without a page:" << info.errorString();
            if (delegate)
                delegate->didFailLoadWithError(this, info.errorString());
            break;
        }
    });
}

QWebEngineProfile *WebView::sharedProfile()
{
    // Off the record: cookies, cache and storage live in memory only.
    static QWebEngineProfile *profile = new QWebEngineProfile(qApp);
    return profile;
}

void WebView::loadRequest(const QUrl &url)
{
    engine_->load(url);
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
