/*
 * Lays a full-window control carrying kTag and a picture over the key window, at most once per
 * hideKey. A tap removes whichever view carries kTag from the window that is key at that moment,
 * then records hideKey so that later calls return early.
 */
#include "library/CoachMark.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using platform::foundation::UserDefaults;
using platform::ui::View;
using platform::ui::Window;

void CoachMark::showOnce(const QString &imageName, const QString &hideKey, const QObject *context,
                         const QString &objectName)
{
    Window *window = Window::keyWindow();
    // Any one of the three conditions (key recorded, no key window, a tagged view already present)
    // keeps a second mark from being stacked.
    if (UserDefaults::standard().contains(hideKey) || !window || View::viewWithTag(window, kTag))
        return;
    auto *mark = new platform::ui::Control;
    mark->setObjectName(objectName);
    mark->setGeometry(0, 0, Window::kWidth, Window::kHeight);
    View::setTag(mark, kTag);
    auto *image = new platform::ui::ImageView(platform::ui::Images::named(imageName), mark);
    image->setGeometry(mark->rect());
    // The window is looked up again when the tap comes instead of being captured, and the
    // connection ends when context is destroyed.
    QObject::connect(mark, &platform::ui::Control::tapped, context, [hideKey] {
        if (Window *shown = Window::keyWindow())
            View::removeViewWithTag(shown, kTag);
        // Only the key's presence is tested, so the stored value itself is never read back.
        UserDefaults::standard().setObject(hideKey, QStringLiteral("YES"));
    });
    window->addSubview(mark);
}
