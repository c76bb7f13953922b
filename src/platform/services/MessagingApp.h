#pragma once

#include <QString>
#include <QUrl>

namespace platform::services {

// A request the messaging app starts, or its answer to one of ours.
struct MessagingMessage {
    enum class Kind { SendMessageResponse, AuthResponse, GetMessageRequest, ShowMessageRequest };
    Kind kind = Kind::SendMessageResponse;
    int errCode = 0;
};

// Told of what the messaging app hands back; both operations default to nothing.
class MessagingAppDelegate {
public:
    virtual ~MessagingAppDelegate() = default;
    virtual void onReq(const MessagingMessage &) {}
    virtual void onResp(const MessagingMessage &) {}
};

// The messaging-app stand-in. Its callbacks arrive as addresses on the command
// line, of the form "<app id>://<kind>?errcode=<n>" with the kind one of
// "sendmessage" and "auth" (answers, which must carry an integer errcode) or
// "getmessage" and "showmessage" (requests).
class MessagingApp {
public:
    static bool registerApp(const QString &appId);
    // Parses an address of the registered app id and tells the delegate (which
    // may be null); false when the address is not such a callback.
    static bool handleOpenURL(const QUrl &url, MessagingAppDelegate *delegate);
};

} // namespace platform::services
