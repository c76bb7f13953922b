#pragma once

#include "account/weibo/WBError.h"

class WBSendView;

// What the compose panel tells its delegate; every operation does nothing by
// default.
class WBSendViewDelegate {
public:
    virtual ~WBSendViewDelegate() = default;
    virtual void sendViewWillAppear(WBSendView *view) { Q_UNUSED(view); }
    virtual void sendViewDidAppear(WBSendView *view) { Q_UNUSED(view); }
    virtual void sendViewWillDisappear(WBSendView *view) { Q_UNUSED(view); }
    virtual void sendViewDidDisappear(WBSendView *view) { Q_UNUSED(view); }
    virtual void sendViewDidFinishSending(WBSendView *view) { Q_UNUSED(view); }
    virtual void didFailWithError(WBSendView *view, const WBError &error)
    {
        Q_UNUSED(view);
        Q_UNUSED(error);
    }
    virtual void sendViewNotAuthorized(WBSendView *view) { Q_UNUSED(view); }
    virtual void sendViewAuthorizeExpired(WBSendView *view) { Q_UNUSED(view); }
    // After a switch of account: start sharing to Weibo again.
    virtual void toWeiBo() {}
};
