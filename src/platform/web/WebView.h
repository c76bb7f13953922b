#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebViewDelegate.h"

#include "platform/foundation/Clock.h"

#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform::ui {
class LongPressGestureRecognizer;
}

namespace platform::web {

// A page in a view, over Qt WebEngine (a library opened when the first view
// is made): loads and their history, the loading state, scripts run
// asynchronously, and a long press (the left button held 1.0 s within 20
// points, or a right click). The focus it takes goes to the page, whose keys
// then scroll it. The engine's own context menu is off. Every web
// view of the process shares one private profile, so nothing the pages store
// outlives the process.
class WebView : public QWidget, private WebEngineHost {
    Q_OBJECT
public:
    // Where a script runs: with the page's own scripts, or in a world of its
    // own that shares the document but none of the page's definitions.
    enum class World { Page, Isolated };
    using ScriptResult = std::function<void(const QVariant &)>;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    void setDelegate(WebViewDelegate *delegate) { delegate_ = delegate; }

    // timeoutMs above 0: a load still running that long after it was asked
    // for is stopped, which the delegate hears as a failure.
    void loadRequest(const QUrl &url, int timeoutMs = 0);
    // An empty baseURL gives the page no address of its own to resolve against.
    void loadHTMLString(const QString &html, const QUrl &baseURL = {});
    void stopLoading();
    void reload();
    void goBack();
    void goForward();
    bool canGoBack() const;
    bool canGoForward() const;
    bool isLoading() const { return loading_; }
    // The address of the page's current request; empty before the first load.
    QUrl currentURL() const;

    // result, when given, gets the script's last value (null on an exception)
    // once the page has run it, provided this view still exists.
    void evaluateJavaScript(const QString &script, ScriptResult result = {}, World world = World::Page);

    // The page's text once the current page has given it; a result that a
    // newer load has made stale is dropped, as is one for a view gone by then.
    void pageText(std::function<void(const QString &)> result);
    // How far the page is scrolled, in page pixels.
    QPointF scrollOffset() const;
    // Zooms a page wider than the view out until it fits the view's width.
    void setScalesPageToFit(bool fit);
    qreal zoomFactor() const;

    // A certificate error on origin's scheme, host and port is accepted when
    // the chain's first certificate is one of these; every other stays an error.
    void trustCertificates(const QUrl &origin, const QList<QSslCertificate> &certificates);
    // Removes the cookies the web views hold for url's host and path.
    static void deleteCookies(const QUrl &url);

    // The widget that takes the page's mouse input (tests press there).
    QWidget *inputWidget() const;

signals:
    // point is in this view's coordinates.
    void longPressed(QPoint point);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool acceptNavigation(const QUrl &url, bool isMainFrame) override;
    bool acceptCertificate(const QUrl &url, const QList<QSslCertificate> &chain, const QString &description) override;
    void loadChanged(LoadStatus status, const QString &errorString) override;
    void contentsSizeChanged() override { fitPage(); }
    void consoleMessage(const QString &message) override;
    void fitPage();
    void watchInput(QObject *child);

    std::unique_ptr<WebEngine> engine_;
    ui::LongPressGestureRecognizer *longPress_;
    foundation::WeakDelegate<WebViewDelegate> delegate_;
    bool loading_ = false;
    // Counts loads, so that answers about an earlier page can be told apart.
    quint64 loadGeneration_ = 0;
    foundation::TimerHandle loadDeadline_;
    bool scalesPageToFit_ = false;
    QUrl trustedOrigin_;
    QList<QSslCertificate> trustedCertificates_;
};

} // namespace platform::web
