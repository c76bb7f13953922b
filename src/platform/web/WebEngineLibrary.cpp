#include "platform/web/WebEngineLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QOpenGLContext>

QT_BEGIN_NAMESPACE
// Qt's own, exported for Qt WebEngine, which declares it the same way.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace platform::web {

namespace {

QString libraryPath()
{
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TUJIAN_WEB_ENGINE_NAME));
    return QFile::exists(beside) ? beside : QStringLiteral(TUJIAN_WEB_ENGINE_BUILT);
}

// What Qt makes before the application when a program links Qt WebEngine: the
// GL context that the engine's contexts and the windows' share, without which
// the engine draws without the GPU. The windows shown so far paint without GL
// and need none.
void shareGlContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(qApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

QLibrary *&WebEngineLibrary::library()
{
    static QLibrary *loaded = nullptr;
    return loaded;
}

QLibrary *WebEngineLibrary::opened()
{
    QLibrary *&loaded = library();
    if (!loaded) {
        shareGlContexts();
        auto *candidate = new QLibrary(libraryPath(), qApp);
        if (!candidate->load())
            qFatal("cannot open the web engine: %s", qPrintable(candidate->errorString()));
        loaded = candidate;
    }
    return loaded;
}

WebEngine *WebEngineLibrary::make(WebEngineHost *host, QWidget *parent)
{
    auto make = reinterpret_cast<MakeWebEngine>(opened()->resolve(kMakeWebEngine));
    if (!make)
        qFatal("the web engine library has no %s", kMakeWebEngine);
    return make(host, parent);
}

void WebEngineLibrary::deleteCookies(const QUrl &url)
{
    if (!library())
        return;
    if (auto remove = reinterpret_cast<DeleteWebEngineCookies>(library()->resolve(kDeleteWebEngineCookies)))
        remove(url);
}

} // namespace platform::web
