#pragma once

#include "platform/ui/Control.h"

#include <QLabel>
#include <QPointer>

namespace platform::ui {

// A control over a link text and its underline: while the mouse is down both
// take the pressed blue, then return to the link blue.
class LinkControl : public Control {
    Q_OBJECT
public:
    static const QColor kLinkColor;
    static const QColor kPressedColor;

    explicit LinkControl(QWidget *parent = nullptr);

    QLabel *siteLabel() const { return siteLabel_; }
    void setSiteLabel(QLabel *label) { siteLabel_ = label; }
    QLabel *siteLineLabel() const { return siteLineLabel_; }
    void setSiteLineLabel(QLabel *label) { siteLineLabel_ = label; }

protected:
    void pressCancelled() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void tint(const QColor &color);

    QPointer<QLabel> siteLabel_;
    QPointer<QLabel> siteLineLabel_;
};

} // namespace platform::ui
