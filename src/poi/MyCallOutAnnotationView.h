#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/map/AnnotationView.h"
#include "poi/MYCalloutPopViewDelegate.h"

#include <QPointer>
#include <QString>

class CalloutButton;

// The dark bubble over a selected pin: the POI's names, a route part on the
// left and a details part over the rest, in its content view. Its fields are
// set after it is made; the content is built from them when it is first shown
// (or grabbed).
class MyCallOutAnnotationView : public platform::map::AnnotationView {
    Q_OBJECT
public:
    static constexpr int kRouteTag = 1;
    static constexpr int kDetailsTag = 2;

    MyCallOutAnnotationView(std::shared_ptr<platform::map::Annotation> annotation, const QString &reuseIdentifier);

    void setTitle(const QString &title) { title_ = title; }
    const QString &title() const { return title_; }
    void setSubtitle(const QString &subtitle) { subtitle_ = subtitle; }
    const QString &subtitle() const { return subtitle_; }
    void setCateIdStr(const QString &cateIdStr) { cateIdStr_ = cateIdStr; }
    const QString &cateIdStr() const { return cateIdStr_; }
    void setPoiId(qint32 poiId) { poiId_ = poiId; }
    qint32 poiId() const { return poiId_; }
    void setLat(float lat) { lat_ = lat; }
    float lat() const { return lat_; }
    void setLng(float lng) { lng_ = lng; }
    float lng() const { return lng_; }
    // The right arrow, and the shading of the details part while pressed.
    void setHasRightArrow(bool hasRightArrow) { hasRightArrow_ = hasRightArrow; }
    bool hasRightArrow() const { return hasRightArrow_; }
    // Set, the details part reports nothing.
    void setIsRightButtonEnabled(bool enabled) { isRightButtonEnabled_ = enabled; }
    bool isRightButtonEnabled() const { return isRightButtonEnabled_; }
    void setDelegate(MYCalloutPopViewDelegate *delegate) { delegate_ = delegate; }

    CalloutButton *turnToSystemMapButton() const { return turnToSystemMapButton_; }
    CalloutButton *readPoiDetailInfoButton() const { return readPoiDetailInfoButton_; }
    double positionX() const { return positionX_; }
    double positionLastX() const { return positionLastX_; }

protected:
    bool event(QEvent *event) override;

private:
    CalloutButton *addButton(int tag, const QRect &frame);
    void buildContent();
    void addTile(QWidget *background, const QRectF &frame, const QString &image, bool route);
    void clickButton(int tag);

    QPointer<QWidget> bgView_;
    QString title_;
    QString subtitle_;
    QString cateIdStr_;
    qint32 poiId_ = 0;
    float lat_ = 0;
    float lng_ = 0;
    double positionX_ = 0;
    double positionLastX_ = 0;
    bool hasRightArrow_ = false;
    bool isRightButtonEnabled_ = false;
    CalloutButton *readPoiDetailInfoButton_ = nullptr;
    CalloutButton *turnToSystemMapButton_ = nullptr;
    platform::foundation::WeakDelegate<MYCalloutPopViewDelegate> delegate_;
};
