#pragma once

#include "account/weibo/WBError.h"

#include <QByteArray>
#include <QVariant>

class WBRequest;

// What a request tells its delegate; every operation does nothing by default.
class WBRequestDelegate {
public:
    virtual ~WBRequestDelegate() = default;
    virtual void didReceiveResponse(WBRequest *request, int statusCode)
    {
        Q_UNUSED(request);
        Q_UNUSED(statusCode);
    }
    virtual void didReceiveRawData(WBRequest *request, const QByteArray &data)
    {
        Q_UNUSED(request);
        Q_UNUSED(data);
    }
    virtual void didFailWithError(WBRequest *request, const WBError &error)
    {
        Q_UNUSED(request);
        Q_UNUSED(error);
    }
    // result: the answer's JSON value (QVariantMap, QVariantList, ...), or its
    // bytes (QByteArray) when the JSON held nothing.
    virtual void didFinishLoadingWithResult(WBRequest *request, const QVariant &result)
    {
        Q_UNUSED(request);
        Q_UNUSED(result);
    }
};
