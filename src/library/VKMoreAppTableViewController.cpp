/*
 * Shows a modal pop-up of other applications: a full-window view with a half-transparent black
 * mask, and a centred 563×640 panel holding a background image, a close button and a clipped
 * grouped table. show() adds the view to the key window, starts the fetch under a loading spinner
 * and pops the panel in. The reply fills appArray_ and the table, while an empty reply closes the
 * panel after 800 ms. Hiding runs once, guarded by hiding_, and ends by removing the view and
 * calling deleteLater. The view's destroyed signal also deletes the controller if something else
 * removes the view.
 */
#include "library/VKMoreAppTableViewController.h"

#include "core/Toast.h"
#include "library/LibraryLogging.h"
#include "library/VKMoreAppCell.h"
#include "platform/foundation/Clock.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QUrl>

using platform::ui::Animation;
using platform::ui::Control;
using platform::ui::Images;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::View;

namespace {

const QSize kPanelSize(563, 640);
const QString kCellIdentifier = QStringLiteral("VKMoreAppCell");
constexpr qreal kMaskAlpha = 0.5;
constexpr int kEmptyListCloseMs = 800;
constexpr double kFadeSeconds = 0.4;

} // namespace

VKMoreAppTableViewController::VKMoreAppTableViewController() = default;

VKMoreAppTableViewController::~VKMoreAppTableViewController()
{
    // The base deletes the view next; that must not schedule this one again.
    if (isViewLoaded())
        disconnect(view(), &QObject::destroyed, this, nullptr);
}

void VKMoreAppTableViewController::show()
{
    platform::ui::Window *window = platform::ui::Window::keyWindow();
    if (!window) {
        // With no window to show on, the controller deletes itself, because nothing else will
        // release it.
        qCWarning(lcLibrary, "other applications without a window");
        deleteLater();
        return;
    }
    // A repeated show while visible or fading does nothing, so there is never a second subview or
    // fetch.
    if (isOnScreen() || hiding_)
        return;
    window->addSubview(this);
    loadData();
    showWithAnimation();
}

void VKMoreAppTableViewController::viewDidLoad()
{
    // The view is the controller's hold on itself: when the window takes it
    // away unasked, the controller goes too.
    connect(view(), &QObject::destroyed, this, &QObject::deleteLater);
    initMaskView();
    initBackView();
    initComponents();
    // Escape does what a tap on the mask does.
    platform::ui::EscapeKey::setAction(view(), [this] { hideWithAnimation(); });
}

void VKMoreAppTableViewController::initMaskView()
{
    // The view covers the whole window, so the mask catches a tap anywhere outside the panel.
    view()->setGeometry(QRect(QPoint(), QSize(platform::ui::Window::kWidth, platform::ui::Window::kHeight)));
    maskView_ = new Control(view());
    maskView_->setObjectName(QStringLiteral("moreAppMask"));
    maskView_->setGeometry(view()->rect());
    View::setBackgroundColor(maskView_, Qt::black);
    View::setAlpha(maskView_, kMaskAlpha);
    // A tap on the mask always closes the panel, whatever the list holds.
    connect(maskView_, &Control::tapped, this, &VKMoreAppTableViewController::hideWithAnimation);
}

void VKMoreAppTableViewController::initBackView()
{
    // A control, so that a press on the panel stays there and never reaches the mask.
    backView_ = new Control(view());
    backView_->setObjectName(QStringLiteral("moreAppPanel"));
    const QSize room = view()->size() - kPanelSize;
    // Half the leftover space goes on each side. For example, a 768-wide view leaves 205, so the
    // panel's x is 102.
    backView_->setGeometry(QRect(QPoint(room.width() / 2, room.height() / 2), kPanelSize));
}

void VKMoreAppTableViewController::initComponents()
{
    platform::ui::ImageView::add(backView_, "moreAppBack", QStringLiteral("moreAppBack"), backView_->rect());

    closeButton_ = new platform::ui::Button(backView_);
    closeButton_->setObjectName(QStringLiteral("moreAppCloseButton"));
    closeButton_->setGeometry(17, 16, 52, 30);
    closeButton_->setImage(Images::named(QStringLiteral("moreAppClose")));
    connect(closeButton_, &Control::tapped, this, &VKMoreAppTableViewController::clickCloseButton);

    auto *container = new QWidget(backView_);
    container->setObjectName(QStringLiteral("moreAppContainer"));
    // A widget clips its children: the table's grouped margins stay hidden outside.
    container->setGeometry(10, 53, backView_->width() - 22, backView_->height() - 70);

    tableView_ = new TableView(TableView::Style::Grouped, container);
    tableView_->setObjectName(QStringLiteral("moreAppTable"));
    // The table sits 15 points up and to the left and is 30 wider and 15 taller than its
    // container, so its grouped margins fall outside and are clipped. For example, a 541-wide
    // container holds a 571-wide table.
    tableView_->setGeometry(-15, -15, container->width() + 30, container->height() + 15);
    View::setBackgroundColor(tableView_, Qt::transparent);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
}

void VKMoreAppTableViewController::loadData()
{
    // Hiding before making the spinner keeps a single spinner if a load starts again.
    Toast::hideToastActivity(view());
    Toast::makeToastActivity(view());
    // The controller is the request's context: an answer after it has gone reaches nothing.
    VKApplication::getAppListWithSuccess([this](const VKApplicationList &apps) { appListArrived(apps); },
                                         [this](const VKAPIError &error) {
                                             // On an error the panel stays open and empty, so the
                                             // close button does nothing; only the mask or Escape
                                             // closes it.
                                             qCWarning(lcLibrary).noquote()
                                                 << QStringLiteral("获得数据错误") << error.domain << error.code;
                                             Toast::hideToastActivity(view());
                                         },
                                         this);
}

void VKMoreAppTableViewController::appListArrived(const VKApplicationList &apps)
{
    Toast::hideToastActivity(view());
    // An empty list leaves the close button inert, so the panel closes itself after 800 ms.
    if (apps.isEmpty()) {
        platform::foundation::after(kEmptyListCloseMs, this, [this] { hideWithAnimation(); });
        return;
    }
    // The whole list is replaced, then every row is drawn again.
    appArray_ = apps;
    tableView_->reloadData();
}

void VKMoreAppTableViewController::showWithAnimation()
{
    Animation::popIn(backView_, {{0, 1.0, 0.3}, {0.2, 1.0, 1.1}, {0.13, 0.8, 0.99}, {0.13, 1.0, 0.99}});
}

void VKMoreAppTableViewController::hideWithAnimation()
{
    if (hiding_)
        return;
    hiding_ = true;
    // The QPointer skips finishHiding if the controller was deleted before the fade ended, for
    // instance through the view's destroyed signal.
    Animation(kFadeSeconds).alpha(backView_, 0).alpha(maskView_, 0).start([self = QPointer(this)] {
        if (self)
            self->finishHiding();
    });
}

void VKMoreAppTableViewController::finishHiding()
{
    View::removeFromSuperview(view());
    // deleteLater, not delete, because this runs inside the animation's finish callback.
    deleteLater();
}

// Until the list holds an application the close button does nothing; the mask still closes.
void VKMoreAppTableViewController::clickCloseButton()
{
    if (!appArray_.isEmpty())
        hideWithAnimation();
}

int VKMoreAppTableViewController::numberOfRowsInSection(TableView *, int)
{
    return int(appArray_.size());
}

platform::ui::TableViewCell *VKMoreAppTableViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                                 const IndexPath &indexPath)
{
    // The static_cast relies on only VKMoreAppCells being queued under this identifier.
    auto *cell = static_cast<VKMoreAppCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = new VKMoreAppCell(kCellIdentifier);
    // value() gives a null pointer for a row outside the list. updateWithApp ignores it, and the
    // row height then falls back to 71.
    cell->updateWithApp(appArray_.value(indexPath.row));
    return cell;
}

double VKMoreAppTableViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return VKMoreAppCell::calculateCellHeightByApp(appArray_.value(indexPath.row));
}

// The link comes from the server: ExternalOpener lets only web addresses out.
void VKMoreAppTableViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (const auto app = appArray_.value(indexPath.row))
        platform::services::ExternalOpener::openURL(QUrl(app->externalAppLink));
    // The row is deselected whether or not a link was opened.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
