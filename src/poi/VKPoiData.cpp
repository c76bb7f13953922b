#include "poi/VKPoiData.h"

#include "poi/VKPoiDetail.h"

#include <QCoreApplication>

namespace {

struct BaseInfoField {
    QString VKPoiDetail::*field;
    const char *icon;
    const char *label;
};

const BaseInfoField kBaseInfoFields[] = {
    {&VKPoiDetail::address, "poi_baseinfo_address.png", "地址:"},
    {&VKPoiDetail::wayto, "poi_baseinfo_travletype.png", "到达方式:"},
    {&VKPoiDetail::opentime, "poi_badeinfo_opentime.png", "开放时间:"},
    {&VKPoiDetail::price, "poi_baseinfo_ticket.png", "门票:"},
    {&VKPoiDetail::site, "poi_baseinfo_poiurl.png", "网址:"},
};

} // namespace

VKPoiData &VKPoiData::sharedInstance()
{
    static VKPoiData *instance = [] {
        auto *data = new VKPoiData;
        // Gone with the application, so that no answer reaches it afterwards.
        data->setParent(QCoreApplication::instance());
        return data;
    }();
    return *instance;
}

void VKPoiData::getPoiInfo(qint32 poiId)
{
    VKPoiDetail::getPoiInfoWithComment(
        poiId, 0,
        [this, poiId](const std::shared_ptr<VKPoiDetail> &detail) {
            poiDetail_ = detail;
            if (VKPoiDataDelegate *delegate = delegate_.get())
                delegate->loadPoiDataDidFinish(poiId);
        },
        [this, poiId](const VKAPIError &) {
            if (VKPoiDataDelegate *delegate = delegate_.get())
                delegate->loadPoiDataDidFail(poiId);
        },
        this);
}

QList<VKPoiData::BaseInfoRow> VKPoiData::getBaseInfoList() const
{
    QList<BaseInfoRow> rows;
    if (!poiDetail_)
        return rows;
    for (const BaseInfoField &field : kBaseInfoFields) {
        const QString &value = (*poiDetail_).*field.field;
        if (!value.isEmpty())
            rows.append({QLatin1String(field.icon), QString::fromUtf8(field.label), value});
    }
    return rows;
}

QString VKPoiData::getPoiName() const
{
    return poiDetail_ ? poiDetail_->chinesename : QString();
}

QString VKPoiData::getPoiEnName() const
{
    return poiDetail_ ? poiDetail_->englishname : QString();
}

QString VKPoiData::getPoiTips() const
{
    return poiDetail_ ? poiDetail_->tips : QString();
}

QString VKPoiData::getPoiSummary() const
{
    return poiDetail_ ? poiDetail_->introduction : QString();
}

QList<std::shared_ptr<VKPoiComment>> VKPoiData::getPoiCommentList() const
{
    return poiDetail_ ? poiDetail_->comment_list : QList<std::shared_ptr<VKPoiComment>>();
}

int VKPoiData::getPoiCommentCount() const
{
    return poiDetail_ ? poiDetail_->commentcounts.toInt() : 0;
}

QString VKPoiData::getPoiImage() const
{
    return poiDetail_ ? poiDetail_->img : QString();
}

float VKPoiData::getPoiCommentGrade() const
{
    return poiDetail_ ? poiDetail_->grade.toFloat() : 0;
}

int VKPoiData::getPoiImageCount() const
{
    return poiDetail_ ? poiDetail_->img_count.toInt() : 0;
}
