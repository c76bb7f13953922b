/*
 * Declares what a WBEngine reports to its delegate: login outcomes, logout, missing or expired
 * authorisation, and each request's success or error. Each callback has an empty default body, so
 * a delegate overrides only the ones it needs.
 */
#pragma once

#include "account/weibo/WBError.h"

#include <QVariant>

// A forward declaration is enough because only pointers to the engine are passed.
class WBEngine;

// What an engine tells its delegate; every operation does nothing by default.
class WBEngineDelegate {
public:
    virtual ~WBEngineDelegate() = default;
    virtual void engineAlreadyLoggedIn(WBEngine *engine) { Q_UNUSED(engine); }
    virtual void engineDidLogIn(WBEngine *engine) { Q_UNUSED(engine); }
    virtual void didFailToLogInWithError(WBEngine *engine, const WBError &error)
    {
        Q_UNUSED(engine);
        Q_UNUSED(error);
    }
    virtual void engineDidLogOut(WBEngine *engine) { Q_UNUSED(engine); }
    virtual void engineNotAuthorized(WBEngine *engine) { Q_UNUSED(engine); }
    virtual void engineAuthorizeExpired(WBEngine *engine) { Q_UNUSED(engine); }
    virtual void requestDidFailWithError(WBEngine *engine, const WBError &error)
    {
        Q_UNUSED(engine);
        Q_UNUSED(error);
    }
    virtual void requestDidSucceedWithResult(WBEngine *engine, const QVariant &result)
    {
        Q_UNUSED(engine);
        Q_UNUSED(result);
    }
};
