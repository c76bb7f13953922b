#pragma once

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

#include <QMenu>
#include <QPointer>
#include <QUrl>

class QLabel;

namespace platform::ui {
class Button;
}

// The program's one web browser: a full-window page under a header with back,
// forward, reload/stop, open-outside and close. A long press on a link or a
// picture offers to open or copy its address.
//
// It loads web addresses only (http and https), whoever hands them over and
// for every navigation of the page itself; anything else is refused and
// logged by its scheme alone.
//
// Shown modally (presentViewController; close dismisses it, animated) or as an
// overlay (pushFlag): the opener lays a dim view (backView) on the window with
// a navigation controller holding the browser on it; that navigation
// controller then belongs to the browser, and close removes backView at once
// and deletes the navigation controller, the browser with it.
class TovaBrowserViewController : public platform::ui::ViewController, public platform::web::WebViewDelegate {
    Q_OBJECT
public:
    explicit TovaBrowserViewController(const QUrl &url, QObject *parent = nullptr);
    static TovaBrowserViewController *modalBrowserViewControllerWithURL(const QUrl &url);

    // What the browser would load for url: one without a scheme gets
    // "http://"; empty (logged) for anything but an http or https address
    // with a host.
    // Openers ask first, so that a refused address opens no empty browser.
    static QUrl webAddress(const QUrl &url);

    // Empty and refused addresses are ignored.
    void setURL(const QUrl &url);
    // Loads url at once when the view exists, else the same as setURL.
    void loadURL(const QUrl &url);
    QUrl urlToLoad() const { return urlToLoad_; }

    void setModal(bool modal) { modal_ = modal; }
    bool isModal() const { return modal_; }
    void setEnabledSafari(bool enabled) { enabledSafari_ = enabled; }
    bool enabledSafari() const { return enabledSafari_; }
    void setPushFlag(bool pushFlag) { pushFlag_ = pushFlag; }
    bool pushFlag() const { return pushFlag_; }
    void setBackView(QWidget *backView) { backView_ = backView; }
    QWidget *backView() const { return backView_; }

    platform::web::WebView *webView() const { return webView_; }
    // The link menu while it is on screen.
    QMenu *linkMenu() const { return linkMenu_; }

    // The header's button actions.
    void goBack();
    void goForward();
    void reloadOrStop();
    void openSafari();
    void dismiss();

    // What a press at point (web-view points) is in the page's pixels, given
    // the page's window size and scroll offset, the web view's width and the
    // system version: scaled from 5.0 on, offset by the scroll before.
    static QPoint pagePoint(QPointF point, QSizeF windowSize, qreal frameWidth, QPointF scrollOffset,
                            double systemVersion);
    // The link's address when the tags under the press include a link, else
    // the picture's when they include one, else nothing.
    static QString chooseAddress(const QString &tags, const QString &href, const QString &src);

    bool shouldStartLoadWithRequest(platform::web::WebView *webView, const QUrl &url, bool isMainFrame) override;
    void webViewDidStartLoad(platform::web::WebView *webView) override;
    void webViewDidFinishLoad(platform::web::WebView *webView) override;
    void didFailLoadWithError(platform::web::WebView *webView, const QString &error) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    QString pageName() const override { return QStringLiteral("内置WebView"); }

private:
    platform::ui::Button *addHeaderButton(const char *image, int x, void (TovaBrowserViewController::*action)());
    void updateBackForward();
    void longPressRecognized(QPoint point);
    void findAddressAt(QPoint pagePoint, QPoint pressPoint);
    void showLinkMenu(const QString &address, QPoint pressPoint);
    void openLink();
    void copyLink();

    QPointer<platform::web::WebView> webView_;
    QPointer<QLabel> headBar_;
    QPointer<platform::ui::Button> backButton_;
    QPointer<platform::ui::Button> forwardButton_;
    QPointer<platform::ui::Button> refreshButton_;
    QPointer<platform::ui::Button> safariButton_;
    QPointer<platform::ui::Button> closeButton_;
    QPointer<QMenu> linkMenu_;
    QPointer<QWidget> backView_;
    QUrl urlToLoad_;
    QUrl urlToHandle_;
    bool modal_ = false;
    bool enabledSafari_ = false;
    bool pushFlag_ = false;
};
