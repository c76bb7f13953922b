#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "poi/VKPoiDataDelegate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class VKPoiComment;
class VKPoiDetail;

// The one loader of POI details. It keeps the last record that came, for any
// POI, and serves it through typed getters and the rows of the basic facts.
// Its delegate is held weakly: a panel that is gone is never told.
class VKPoiData : public QObject {
    Q_OBJECT
public:
    // A basic-facts row: the icon's image name, the label and the value.
    using BaseInfoRow = QStringList;

    static VKPoiData &sharedInstance();

    // Asks for poiId's detail, leaving the number of first comments to the
    // server; the answer comes later, on the main thread.
    void getPoiInfo(qint32 poiId);

    // The rows of the record's address, way, opening hours, price and site,
    // in that order, each only when present and not empty.
    QList<BaseInfoRow> getBaseInfoList() const;

    QString getPoiName() const;
    QString getPoiEnName() const;
    QString getPoiTips() const;
    QString getPoiSummary() const;
    QList<std::shared_ptr<VKPoiComment>> getPoiCommentList() const;
    int getPoiCommentCount() const;
    QString getPoiImage() const;
    float getPoiCommentGrade() const;
    int getPoiImageCount() const;

    std::shared_ptr<VKPoiDetail> poiDetail() const { return poiDetail_; }
    void setPoiDetail(std::shared_ptr<VKPoiDetail> poiDetail) { poiDetail_ = std::move(poiDetail); }
    VKPoiDataDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(VKPoiDataDelegate *delegate) { delegate_ = delegate; }

private:
    VKPoiData() = default;

    std::shared_ptr<VKPoiDetail> poiDetail_;
    platform::foundation::WeakDelegate<VKPoiDataDelegate> delegate_;
};
