#pragma once

#include "platform/web/WebEngine.h"

#include <QWebEngineView>

class QWebEngineProfile;

namespace platform::web {

// The engine library's page: a Qt WebEngine view over one private profile
// that every view of the process shares, so nothing the pages store outlives
// the process. The engine's own context menu is off.
class EngineView : public QWebEngineView, public WebEngine {
    Q_OBJECT
public:
    EngineView(WebEngineHost *host, QWidget *parent);

    static void deleteCookies(const QUrl &url);

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { QWebEngineView::load(url); }
    void setHtml(const QString &html, const QUrl &baseURL) override { QWebEngineView::setHtml(html, baseURL); }
    void stop() override { QWebEngineView::stop(); }
    void reload() override { QWebEngineView::reload(); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    bool canGoBack() const override;
    bool canGoForward() const override;
    QUrl url() const override { return QWebEngineView::url(); }
    void runJavaScript(const QString &script, bool isolated, std::function<void(const QVariant &)> result) override;
    void toPlainText(std::function<void(const QString &)> result) override;
    QPointF scrollPosition() const override;
    QSizeF contentsSize() const override;
    qreal zoomFactor() const override { return QWebEngineView::zoomFactor(); }
    void setZoomFactor(qreal factor) override { QWebEngineView::setZoomFactor(factor); }

private:
    class Page;

    static QWebEngineProfile *sharedProfile();
};

} // namespace platform::web
