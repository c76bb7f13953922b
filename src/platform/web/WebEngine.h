#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

namespace platform::web {

// What the engine asks of and tells the view it draws for.
class WebEngineHost {
public:
    enum class LoadStatus { Started, Succeeded, Failed };

    virtual ~WebEngineHost() = default;
    // Every navigation of the page and of each of its frames.
    virtual bool acceptNavigation(const QUrl &url, bool isMainFrame) = 0;
    virtual bool acceptCertificate(const QUrl &url, const QList<QSslCertificate> &chain,
                                   const QString &description) = 0;
    virtual void loadChanged(LoadStatus status, const QString &errorString) = 0;
    virtual void contentsSizeChanged() = 0;
    virtual void consoleMessage(const QString &message) = 0;
};

// One page of the web engine, drawn in a widget of its own. The engine lives
// in a library of its own (see WebEngineLibrary), opened when the first web
// view is made, so that a start that shows none never loads it.
class WebEngine {
public:
    virtual ~WebEngine() = default;

    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void setHtml(const QString &html, const QUrl &baseURL) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual QUrl url() const = 0;
    // isolated: in a world of its own that shares the document only.
    virtual void runJavaScript(const QString &script, bool isolated, std::function<void(const QVariant &)> result) = 0;
    virtual void toPlainText(std::function<void(const QString &)> result) = 0;
    virtual QPointF scrollPosition() const = 0;
    // In page pixels at the current zoom.
    virtual QSizeF contentsSize() const = 0;
    virtual qreal zoomFactor() const = 0;
    virtual void setZoomFactor(qreal factor) = 0;
};

// The functions the engine library exports, by these names.
using MakeWebEngine = WebEngine *(*)(WebEngineHost *host, QWidget *parent);
using DeleteWebEngineCookies = void (*)(const QUrl &url);
inline constexpr char kMakeWebEngine[] = "tujianMakeWebEngine";
inline constexpr char kDeleteWebEngineCookies[] = "tujianDeleteWebEngineCookies";

} // namespace platform::web
