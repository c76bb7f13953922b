#include "core/GetMoreApp.h"

#include "core/CoreLogging.h"
#include "core/RequestURL.h"
#include "core/ServerAnswer.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Settings.h"

#include <QCoreApplication>
#include <QUrl>

using platform::foundation::JsonValue;
using platform::net::HttpClient;
using platform::net::HttpRequest;
using platform::services::Settings;

namespace {

constexpr int kTimeoutMs = 30000;
const QString kPath = QStringLiteral("app/relations");

// The client pair alone: the strip is the same for everyone, so no token goes out.
QString relationsAddress()
{
    return HttpRequest::withQuery(Settings::value(QStringLiteral("API_BASE")) + kPath, RequestURL::clientPair());
}

// Only "status" 1 with a list in "data" is an answer; anything else ends here.
void handleAnswer(const platform::net::HttpResponse &response, const GetMoreApp::Finished &finished)
{
    const JsonValue document = JsonValue::parse(response.body);
    const JsonValue data = document.member(QLatin1StringView("data"));
    if (!ServerAnswer::succeeded(response, document) || !data.isArray()) {
        qCDebug(lcCore).noquote() << kPath << "answered without a list";
        return;
    }
    if (finished)
        finished(data.elements());
}

} // namespace

void GetMoreApp::getMoreAppFinished(Finished finished, Failed, QObject *context)
{
    // The address carries the client secret: only the path is logged, and
    // redirects stay on this server.
    HttpRequest request = HttpRequest::get(QUrl(relationsAddress()), HttpRequest::Redirects::SameOrigin, kTimeoutMs);
    request.maxBodyBytes = HttpRequest::kPageAnswerBytes;
    // Without a context the answer may come as long as the program runs.
    HttpClient::send(
        request, context ? context : QCoreApplication::instance(),
        {[finished = std::move(finished)](const platform::net::HttpResponse &response) {
             handleAnswer(response, finished);
         },
         [](const platform::net::TransportError &) { qCDebug(lcCore).noquote() << kPath << "request failed"; }});
}
