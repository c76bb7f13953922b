/*
 * Checks that MessagingApp, once an id is registered, turns callback URLs whose scheme is that id
 * into messages for a delegate. Answers go to onResp with their error code, and requests go to
 * onReq. Each row of the table runs through handleOpenURL with a fresh Recorder, so the hook that
 * should stay quiet can be checked as empty. A default delegate and a null one are covered last.
 */
#include "platform/services/MessagingApp.h"

#include <gtest/gtest.h>

#include <optional>

using platform::services::MessagingApp;
using platform::services::MessagingAppDelegate;
using platform::services::MessagingMessage;
using Kind = MessagingMessage::Kind;

namespace {

// Keeps the last message each hook got; an empty optional means that hook was never called, which
// the loop uses to tell which side was told.
struct Recorder : MessagingAppDelegate {
    std::optional<MessagingMessage> req;
    std::optional<MessagingMessage> resp;
    void onReq(const MessagingMessage &m) override { req = m; }
    void onResp(const MessagingMessage &m) override { resp = m; }
};

// handled is the expected return of handleOpenURL, response picks which hook should fire, and kind
// and errCode are compared only when handled is true.
struct Case {
    const char *url;
    bool handled;
    bool response;
    Kind kind;
    int errCode;
};

} // namespace

TEST(MessagingApp, ParsesCallbackAddresses)
{
    // Every row's scheme is compared with this id; the uppercase row is still handled, so the
    // match ignores case.
    ASSERT_TRUE(MessagingApp::registerApp("wx00112233aabbccdd"));
    // Requests keep errCode 0 even when the URL carries one, as the showmessage row with errcode=7
    // shows; an unknown host, another id's scheme or an http URL is not handled.
    const Case cases[] = {
        {"wx00112233aabbccdd://sendmessage?errcode=0", true, true, Kind::SendMessageResponse, 0},
        {"wx00112233aabbccdd://sendmessage?errcode=-2", true, true, Kind::SendMessageResponse, -2},
        {"WX00112233AABBCCDD://auth?errcode=-4&code=abc", true, true, Kind::AuthResponse, -4},
        {"wx00112233aabbccdd://getmessage", true, false, Kind::GetMessageRequest, 0},
        {"wx00112233aabbccdd://showmessage?errcode=7", true, false, Kind::ShowMessageRequest, 0},
        // An answer must say how it went.
        {"wx00112233aabbccdd://sendmessage", false, false, {}, 0},
        {"wx00112233aabbccdd://auth?errcode=ok", false, false, {}, 0},
        {"wx00112233aabbccdd://unknown?errcode=0", false, false, {}, 0},
        {"wxffffffffffffffff://sendmessage?errcode=0", false, false, {}, 0},
        {"http://example.invalid/sendmessage?errcode=0", false, false, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        Recorder delegate;
        EXPECT_EQ(MessagingApp::handleOpenURL(QUrl(c.url), &delegate), c.handled);
        // Picks the hook that should have fired and the other one, so every row checks both the
        // same way.
        const auto &told = c.response ? delegate.resp : delegate.req;
        const auto &untold = c.response ? delegate.req : delegate.resp;
        EXPECT_FALSE(untold.has_value());
        // An unhandled URL reaches neither hook; the ASSERT stops the test before told is
        // dereferenced below.
        ASSERT_EQ(told.has_value(), c.handled);
        if (c.handled) {
            EXPECT_EQ(told->kind, c.kind);
            EXPECT_EQ(told->errCode, c.errCode);
        }
    }
    // A delegate that implements nothing, or none at all, is fine.
    MessagingAppDelegate silent;
    // A plain MessagingAppDelegate with no overrides still lets the URL count as handled.
    EXPECT_TRUE(MessagingApp::handleOpenURL(QUrl("wx00112233aabbccdd://getmessage"), &silent));
    EXPECT_TRUE(MessagingApp::handleOpenURL(QUrl("wx00112233aabbccdd://auth?errcode=0"), nullptr));
}
