#include "poi/PoiAllCommentViewController.h"

#include "platform/ui/Control.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using platform::ui::PanelStack;
using platform::ui::Window;

namespace {

// Reaches below the window's bottom edge, as the panels' backdrops do.
constexpr QRect kBackdropFrame{0, 0, 768, 1044};

} // namespace

PoiAllCommentViewController::PoiAllCommentViewController(QObject *parent)
    : ViewController(parent)
{
}

PoiAllCommentViewController::~PoiAllCommentViewController() = default;

PoiAllCommentViewController *PoiAllCommentViewController::open(int poiId, const QString &allCommentNumberStr,
                                                               std::function<void()> backdropTapped)
{
    auto *screen = new PoiAllCommentViewController;
    screen->setPoiId(poiId);
    screen->setAllCommentNumberStr(allCommentNumberStr);
    Window *window = Window::keyWindow();
    platform::ui::Control *backdrop = window ? window->addDimView(kBackdropTag, 0, kBackdropFrame) : nullptr;
    if (backdrop && backdropTapped)
        QObject::connect(backdrop, &platform::ui::Control::tapped, backdrop, std::move(backdropTapped));
    PanelStack::shared().push(screen, kOpenX, backdrop, {}, kBackdropAlpha);
    return screen;
}

void PoiAllCommentViewController::getPoiCommentDataIsFreshUserRate(bool fresh)
{
    Q_UNUSED(fresh);
}

void PoiAllCommentViewController::commentDidSuccess()
{
}
void PoiAllCommentViewController::clickAddCommentButton()
{
}
void PoiAllCommentViewController::clickBackButton()
{
}
