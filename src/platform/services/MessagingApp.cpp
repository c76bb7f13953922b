/*
 * Reads callback addresses from the messaging app. The app id is kept in a static that registerApp
 * sets. parsed takes a URL only when its scheme equals that id, its host names a known kind and,
 * for answers, its query holds an integer errcode. handleOpenURL passes answers to onResp and
 * requests to onReq.
 */
#include "platform/services/MessagingApp.h"

#include <QUrlQuery>

#include <optional>

namespace platform::services {

namespace {

using Kind = MessagingMessage::Kind;

// This stays empty until registerApp runs. While it is empty, parsed rejects every URL.
QString &appId()
{
    static QString id;
    return id;
}

std::optional<Kind> kindNamed(const QString &name)
{
    static const std::pair<const char *, Kind> kinds[] = {
        {"sendmessage", Kind::SendMessageResponse},
        {"auth", Kind::AuthResponse},
        {"getmessage", Kind::GetMessageRequest},
        {"showmessage", Kind::ShowMessageRequest},
    };
    for (const auto &[text, kind] : kinds) {
        if (name == QLatin1String(text))
            return kind;
    }
    return std::nullopt;
}

bool isResponse(Kind kind)
{
    return kind == Kind::SendMessageResponse || kind == Kind::AuthResponse;
}

std::optional<MessagingMessage> parsed(const QUrl &url)
{
    if (appId().isEmpty() || url.scheme().compare(appId(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const std::optional<Kind> kind = kindNamed(url.host());
    if (!kind)
        return std::nullopt;
    // A request keeps errCode 0, and its query is not read.
    MessagingMessage message{*kind, 0};
    if (isResponse(*kind)) {
        // An answer without a readable code must not pass for a success.
        bool ok = false;
        // "errcode=-2" gives -2. A missing or empty errcode reads as an empty string, toInt then
        // fails, and the address is rejected.
        message.errCode = QUrlQuery(url).queryItemValue(QStringLiteral("errcode")).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return message;
}

} // namespace

bool MessagingApp::registerApp(const QString &id)
{
    if (id.isEmpty())
        return false;
    // Registering again replaces the earlier id.
    appId() = id;
    return true;
}

bool MessagingApp::handleOpenURL(const QUrl &url, MessagingAppDelegate *delegate)
{
    const std::optional<MessagingMessage> message = parsed(url);
    if (!message)
        return false;
    // With a null delegate the callback is still taken, and the function returns true.
    if (delegate) {
        if (isResponse(message->kind))
            delegate->onResp(*message);
        else
            delegate->onReq(*message);
    }
    return true;
}

} // namespace platform::services
