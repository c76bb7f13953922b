#pragma once

#include "platform/foundation/JsonValue.h"
#include "platform/net/HttpClient.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// Loads the photos users posted for one POI, a page at a time, from the open
// API. One loader serves one photo browser for its whole life; the photos of
// the last answer are in allDataArray.
class GetPoiPhotoImages : public QObject {
    Q_OBJECT
public:
    // One photo of an answer, its fields as the server sent them.
    struct Photo {
        // "url" with "80" and with "670" appended, no separator.
        QString picUrl_small;
        QString picUrl_big;
        QString userName;
        QString imageIdStr;
        QString imageDate;
    };
    using Callback = std::function<void()>;

    explicit GetPoiPhotoImages(QObject *parent = nullptr);

    // Sends one page request (replacing one still running) and later calls
    // finished or failed, or neither when the answer's data holds no photo
    // list. Every failure (transport, time-out, a status other than 1, an
    // answer without a data object) empties allDataArray first.
    void getAllPoiPhotoImagesByClientid(const QString &clientId, const QString &clientSecret, qint32 poiId,
                                        qint32 maxId, Callback finished, Callback failed);
    // allDataArray from a photo list: the elements with a usable "url", in order.
    void produceAllData(const platform::foundation::JsonValue &photoList, const Callback &finished,
                        const Callback &failed);

    const QList<Photo> &allDataArray() const { return allDataArray_; }
    // From the request until its exchange ends, whatever its outcome.
    bool isLoading() const { return loading_; }

private:
    void answered(const platform::net::HttpResponse &response, const Callback &finished, const Callback &failed);
    void fail(const Callback &failed);

    QList<Photo> allDataArray_;
    platform::net::HttpHandle getAllPoiImagesRequest_;
    bool loading_ = false;
};
