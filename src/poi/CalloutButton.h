#pragma once

#include "platform/ui/Button.h"

#include <QPointer>

// A callout's part that darkens while pressed: a shading view laid just above
// the callout's background under the button, gone 0.1 s after the finger lifts.
class CalloutButton : public platform::ui::Button {
    Q_OBJECT
public:
    // The colour flag that asks for a clear shading: the part shows no press.
    static constexpr int kClearShading = 2;
    static constexpr int kShadingDelayMs = 100;

    explicit CalloutButton(QWidget *parent = nullptr);

    void setColorFlag(int flag) { colorFlag_ = flag; }
    int colorFlag() const { return colorFlag_; }
    // The shading of the press in progress or just ended; nullptr otherwise.
    QWidget *frontView() const { return frontView_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void pressCancelled() override;

private:
    void shade();
    void unshadeLater();

    QPointer<QWidget> frontView_;
    int colorFlag_ = 0;
};
