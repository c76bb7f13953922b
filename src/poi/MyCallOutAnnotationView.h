#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/map/AnnotationView.h"
#include "poi/MYCalloutPopViewDelegate.h"
#include "poi/PoiMark.h"

#include <QPointer>
#include <QString>

class CalloutButton;

// The dark bubble over a selected pin: the POI's names, a route part on the
// left and a details part over the rest, in its content view. Its fields are
// set after it is made; the content is built from them when it is first shown
// (or grabbed).
class MyCallOutAnnotationView : public platform::map::AnnotationView, public PoiMark {
    Q_OBJECT
public:
    static constexpr int kRouteTag = 1;
    static constexpr int kDetailsTag = 2;

    MyCallOutAnnotationView(std::shared_ptr<platform::map::Annotation> annotation, const QString &reuseIdentifier);

    void setTitle(const QString &title) { title_ = title; }
    const QString &title() const { return title_; }
    void setSubtitle(const QString &subtitle) { subtitle_ = subtitle; }
    const QString &subtitle() const { return subtitle_; }
    // The right arrow, and the shading of the details part while pressed.
    void setHasRightArrow(bool hasRightArrow) { hasRightArrow_ = hasRightArrow; }
    bool hasRightArrow() const { return hasRightArrow_; }
    // Set, the details part reports nothing.
    void setIsRightButtonEnabled(bool enabled) { isRightButtonEnabled_ = enabled; }
    bool isRightButtonEnabled() const { return isRightButtonEnabled_; }
    void setDelegate(MYCalloutPopViewDelegate *delegate) { delegate_ = delegate; }

    CalloutButton *turnToSystemMapButton() const { return turnToSystemMapButton_; }
    CalloutButton *readPoiDetailInfoButton() const { return readPoiDetailInfoButton_; }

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
    bool hasRightArrow_ = false;
    bool isRightButtonEnabled_ = false;
    CalloutButton *readPoiDetailInfoButton_ = nullptr;
    CalloutButton *turnToSystemMapButton_ = nullptr;
    platform::foundation::WeakDelegate<MYCalloutPopViewDelegate> delegate_;
};
