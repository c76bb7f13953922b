/*
 * Builds a full-window cover for a guide, with its picture, logo, name and upper-cased English
 * name, then pans the picture and removes itself. loadView lays everything out and adds a tap that
 * removes the cover. viewDidAppear starts the pan and schedules removal after pan plus linger.
 * removeCoverView is guarded by removed_, so whichever of tap and timer comes first takes effect
 * and the other does nothing; it also deletes the controller.
 */
#include "reader/GuideCoverViewController.h"

#include "core/VKGuide.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>

using platform::ui::View;

namespace {
// The picture's frame at rest; the pan shifts it by kPanX.
constexpr QRect kCoverFrame(0, 0, 908, 681);
// Where the picture's right edge meets the window's.
constexpr int kPanX = -140;
constexpr int kEnglishFontSize = 80;

// The bold system font at 80 points, or smaller until text fits width.
QFont englishFontFitting(const QString &text, int width)
{
    QFont font = platform::ui::Fonts::boldSystemFont(kEnglishFontSize);
    // Each pass lowers the pixel size by one while the text is wider than width, stopping at 1
    // even if it still does not fit.
    while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}
} // namespace

GuideCoverViewController::GuideCoverViewController(QObject *parent)
    : ViewController(parent)
{
}

void GuideCoverViewController::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("guideCover"));
    view->resize(platform::ui::Window::kWidth, platform::ui::Window::kHeight);
    View::setBackgroundColor(view, Qt::black);
    setView(view);

    coverImageView_ = new platform::ui::ImageView(QPixmap::fromImage(image_), view);
    coverImageView_->setGeometry(kCoverFrame);
    auto *logo = new platform::ui::ImageView(platform::ui::Images::named(QStringLiteral("logo_vesk")), view);
    logo->setGeometry(40, 910, 129, 28);

    // Without a guide both labels are empty.
    const QString name = guide_ ? guide_->guideName : QString();
    const QString nameEn = guide_ ? guide_->guideNameEn.toUpper() : QString();
    addLabel(view, QRect(40, 720, 718, 100), name, platform::ui::Fonts::systemFont(58))
        ->setObjectName(QStringLiteral("nameLabel"));
    // The English name is fitted to the same 718 width as the name label's frame.
    addLabel(view, QRect(40, 750, 718, 160), nameEn, englishFontFitting(nameEn, 718))
        ->setObjectName(QStringLiteral("nameEnLabel"));

    // A tap takes the same removal path as the timer.
    auto *tap = new platform::ui::TapGestureRecognizer(
        [this](platform::ui::TapGestureRecognizer *) { removeCoverView(); }, this);
    tap->addToView(view);
}

QLabel *GuideCoverViewController::addLabel(QWidget *parent, const QRect &frame, const QString &text, const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setGeometry(frame);
    // Plain text, so a guide name is never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

void GuideCoverViewController::viewDidAppear(bool animated)
{
    Q_UNUSED(animated);
    // Removed by a tap before it appeared: no pan and no timer.
    if (removed_)
        return;
    // kPanMs in seconds: 3000 gives 3.0.
    platform::ui::Animation(kPanMs / 1000.0).frame(coverImageView_, kCoverFrame.translated(kPanX, 0)).start();
    // Fires at 5500 ms; the handle is kept so an earlier tap can cancel it.
    removal_ = platform::foundation::after(kPanMs + kLingerMs, this, [this] { removeCoverView(); });
}

void GuideCoverViewController::removeCoverView()
{
    if (removed_)
        return;
    removed_ = true;
    // Cancelled so the timer cannot call into a controller that is about to be deleted.
    removal_.cancel();
    View::removeFromSuperview(view());
    // Deleted later, so the tap or timer callback that got here returns first.
    deleteLater();
}
