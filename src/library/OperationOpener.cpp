#include "library/OperationOpener.h"

#include "core/TovaBrowserViewController.h"
#include "core/VKOperation.h"
#include "library/DetailPanelOpener.h"
#include "library/DetailViewController.h"
#include "library/GridView.h"
#include "library/OperationViewController.h"
#include "platform/foundation/Value.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QUrl>

#include <functional>

using platform::ui::NavigationController;
using platform::ui::View;
using platform::ui::ViewController;
using platform::ui::Window;

namespace {

// Screens opened from a push lie below the tablet's status bar.
constexpr int kStatusBarHeight = 20;
constexpr qreal kPushDetailDimAlpha = 0.6;
constexpr qreal kPushOverlayDimAlpha = 0.5;

// The topic screen's and the browser's dim view, below the status bar.
QRect pushOverlayFrame(const Window *window)
{
    return {0, kStatusBarHeight, window->width(), window->height()};
}

// The topic's first guide with its download state; null (logged) when the
// catalogue does not hold it.
std::shared_ptr<VKGuide> firstGuideWithState(const VKOperation &operation)
{
    const auto guide = operation.firstGuide();
    if (guide)
        GridView::getDownloadInfoWithArray({guide});
    return guide;
}

// The browser on the topic's address; null when the address is refused, so
// that nothing opens rather than an empty browser.
TovaBrowserViewController *browserFor(const VKOperation &operation)
{
    const QUrl address = TovaBrowserViewController::webAddress(QUrl(operation.operationUrl));
    if (address.isEmpty())
        return nullptr;
    auto *browser = new TovaBrowserViewController(address);
    browser->setModal(true);
    browser->setEnabledSafari(true);
    return browser;
}

// What each origin does for the open types that open a screen; an address
// outside is opened the same from both.
struct ScreenOpeners {
    std::function<void()> guideDetail;
    std::function<void()> topicScreen;
    std::function<void()> browser;
};

void dispatch(const VKOperation &operation, const ScreenOpeners &openers)
{
    switch (int(platform::foundation::intValue(operation.openType))) {
    case VKOperation::OpenGuideDetail:
        openers.guideDetail();
        break;
    case VKOperation::OpenTopicScreen:
        openers.topicScreen();
        break;
    case VKOperation::OpenInAppBrowser:
        openers.browser();
        break;
    case VKOperation::OpenOutside:
        platform::services::ExternalOpener::openURL(QUrl(operation.operationUrl));
        break;
    default:
        break;
    }
}

} // namespace

void OperationOpener::openFromTile(const std::shared_ptr<VKOperation> &operation, ViewController *home,
                                   DetailViewControllerDelegate *panelDelegate)
{
    dispatch(*operation, {[&] {
                              if (const auto guide = firstGuideWithState(*operation))
                                  DetailPanelOpener::open(guide, panelDelegate);
                          },
                          [&] {
                              auto *screen = new OperationViewController;
                              screen->setOperation(operation);
                              home->navigationController()->pushViewController(screen, true);
                          },
                          [&] {
                              if (auto *browser = browserFor(*operation))
                                  home->presentViewController(browser, true);
                          }});
}

void OperationOpener::openFromPush(const std::shared_ptr<VKOperation> &operation, Window *window)
{
    dispatch(*operation, {[&] { openPushGuideDetail(*operation, window); }, [&] { openPushTopic(operation, window); },
                          [&] { openPushBrowser(*operation, window); }});
}

void OperationOpener::openPushGuideDetail(const VKOperation &operation, Window *window)
{
    const auto guide = firstGuideWithState(operation);
    if (!guide)
        return;
    QWidget *dim = addPushDimView(window, window->rect(), kPushDetailDimAlpha);
    auto *panel = new DetailViewController;
    panel->setGuide(guide);
    panel->setBackView(dim);
    panel->setDelegate(nullptr);
    platform::services::AnalyticsRecorder::event(QStringLiteral("otherDetail"));
    popInOnDimView(panel, dim, {0, kStatusBarHeight, Window::kWidth, Window::kHeight});
}

void OperationOpener::openPushTopic(const std::shared_ptr<VKOperation> &operation, Window *window)
{
    QWidget *dim = addPushDimView(window, pushOverlayFrame(window), kPushOverlayDimAlpha);
    auto *topic = new OperationViewController;
    topic->setOperation(operation);
    topic->setPushFlag(true);
    topic->setBackView(dim);
    popInOnDimView(topic, dim, window->rect());
}

void OperationOpener::openPushBrowser(const VKOperation &operation, Window *window)
{
    TovaBrowserViewController *browser = browserFor(operation);
    if (!browser)
        return;
    QWidget *dim = addPushDimView(window, pushOverlayFrame(window), kPushOverlayDimAlpha);
    browser->setPushFlag(true);
    browser->setBackView(dim);
    popInOnDimView(browser, dim, window->rect());
}

QWidget *OperationOpener::addPushDimView(Window *window, const QRect &frame, qreal alpha)
{
    // Dimmed by its colour, not its opacity, so the screen laid on it stays opaque.
    auto *dim = new QWidget;
    dim->setObjectName(QStringLiteral("pushDimView"));
    dim->setGeometry(frame);
    View::setBackgroundColor(dim, QColor::fromRgbF(0, 0, 0, float(alpha)));
    window->addSubview(dim);
    return dim;
}

void OperationOpener::popInOnDimView(ViewController *root, QWidget *dim, const QRect &frame)
{
    // The navigation controller belongs to the screen from now on: its close or back button lets it go.
    auto *navigation = new NavigationController(root);
    QWidget *view = navigation->view();
    View::setBackgroundColor(view, Qt::transparent);
    view->setGeometry(frame);
    View::addSubview(dim, view);
    navigation->setOnScreen(true);
    platform::ui::Animation::popIn(view, {{0.2, 0.9, 1.05}, {0.13, 0.95, 0.95}, {0.13, 1.0, 1.0}});
}
