#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <memory>

class QLabel;
class VKGuide;

namespace platform::ui {
class ImageView;
class TapGestureRecognizer;
} // namespace platform::ui

// The opening cover of a guide: its big picture panning slowly to the left
// under its names and the maker's logo, on black over the whole window. It
// goes away by itself 5.5 s after it came on screen, or at a click, and then
// ends its own life; its opener keeps no reference to it.
class GuideCoverViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    // The pan takes 3.0 s; the cover stays 2.5 s more.
    static constexpr int kPanMs = 3000;
    static constexpr int kLingerMs = 2500;

    explicit GuideCoverViewController(QObject *parent = nullptr);

    void setGuide(std::shared_ptr<VKGuide> guide) { guide_ = std::move(guide); }
    void setImage(const QImage &image) { image_ = image; }
    // Takes the view off the window; later calls do nothing.
    void removeCoverView();

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    QLabel *addLabel(QWidget *parent, const QRect &frame, const QString &text, const QFont &font);

    std::shared_ptr<VKGuide> guide_;
    QImage image_;
    platform::ui::ImageView *coverImageView_ = nullptr;
    platform::foundation::TimerHandle removal_;
    bool removed_ = false;
};
