/*
 * Starts the program. It reads an optional push payload file and uses it either for an already
 * running instance or for this launch. It builds the delegate, connects later payloads and the
 * addresses given as arguments, then runs the event loop and shuts down.
 */
#include "app/AppDelegate.h"

#include "app/AppLogging.h"
#include "app/FirstPaintReport.h"
#include "app/Shutdown.h"
#include "platform/foundation/JsonValue.h"
#include "platform/services/PushChannel.h"
#include "platform/ui/FontConfigAhead.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TerminationSignal.h"
#include "platform/ui/WidgetPainting.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QUrl>

using platform::services::PushChannel;

namespace {

QByteArray readPayload(const QString &path)
{
    // A file that cannot be opened gives an empty payload, which is still sent or parsed as below.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApp, "cannot read the push payload file");
        return {};
    }
    return file.readAll();
}

} // namespace

int main(int argc, char **argv)
{
    platform::ui::TerminationSignal::install();
    platform::ui::WidgetPainting::prepare();
    // Font configuration starts before QApplication exists and is waited for only just before the
    // delegate is built.
    platform::ui::FontConfigAhead fontConfig;
    QApplication app(argc, argv);
    platform::ui::TerminationSignal termination;
    QApplication::setApplicationName(QStringLiteral("tujian"));
    // Set after the application exists, before any widget is created.
    platform::ui::Fonts::makeSystemFamilyTheDefault();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("push"), QStringLiteral("Hand a push payload (JSON) to the program."), QStringLiteral("FILE")});
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("Addresses handed back by the messaging app."));
    parser.process(app);

    QVariantMap launchOptions;
    if (parser.isSet(QStringLiteral("push"))) {
        const QByteArray payload = readPayload(parser.value(QStringLiteral("push")));
        // A running program takes the payload; otherwise this launch carries it.
        if (PushChannel::sendToRunning(payload))
            return 0;
        launchOptions.insert(QStringLiteral("remoteNotification"),
                             platform::foundation::JsonValue::parse(payload).toVariant());
    }

    // The window's widgets are built right after this, so fonts are ready before the first paint.
    fontConfig.wait();
    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions(launchOptions);
    termination.watch(delegate.window());
    // "started" is printed only after the first paint and the catalogue's completion, by way of
    // whenLaunchDone.
    FirstPaintReport::watch(
        delegate.window(), [&delegate](std::function<void()> started) { delegate.whenLaunchDone(std::move(started)); });
    // Payloads that later launches send to this instance arrive as payloadReceived and take the
    // same path as a launch payload.
    QObject::connect(delegate.pushChannel(), &PushChannel::payloadReceived, &delegate,
                     &AppDelegate::didReceiveRemoteNotification);
    delegate.pushChannel()->listen();
    // Each positional argument goes to the messaging app's handler, after the launch has built the
    // window.
    for (const QString &address : parser.positionalArguments())
        delegate.handleOpenURL(QUrl(address));
    const int status = app.exec();
    // Runs after the loop has returned but before the delegate goes out of scope, so the window
    // still exists during shutdown.
    Shutdown::run();
    return status;
}
