/*
 * Shows the newest guides under a header of four topic buttons. makeHeader builds the hidden
 * header once, with placeholder pictures. reloadGuideData attaches the header to the grid and
 * calls loadOperations, which fills the buttons from the archive and then again from each server
 * answer, archiving that answer. A tapped button opens its topic, or shows the offline toast if it
 * has none yet. A tapped guide logs its one-based place in the grid.
 */
#include "library/VKNewestGuideViewController.h"

#include "core/DataManager.h"
#include "library/GridView.h"
#include "library/OperationOpener.h"
#include "library/VKOperationButton.h"
#include "platform/net/ImageCache.h"
#include "platform/net/NetworkHold.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"

#include <QLabel>

using platform::services::AnalyticsRecorder;
using platform::ui::Images;

namespace {

const QString kPlaceholder = QStringLiteral("dafault_operation_home");

constexpr QRect kTitleFrame{42, 396, 400, 20};
constexpr QRect kLineFrame{-3, 418, 600, 2};
constexpr int kTopicLeft = 32;
constexpr int kTopicColumnPitch = 275;
constexpr int kTopicTop = 16;
constexpr int kTopicRowPitch = 190;
// White with rounded corners and a hairline border of black at alpha 0.3.
const platform::ui::Button::Layer kTopicLook{Qt::white, 10, 1, QColor(0, 0, 0, 77)};

} // namespace

QRect VKNewestGuideViewController::topicButtonFrame(int index)
{
    // Two columns filled row by row. For example, index 3 is column 1, row 1, so x = 32 + 275 =
    // 307 and y = 16 + 190 = 206.
    return {QPoint(kTopicLeft + index % 2 * kTopicColumnPitch, kTopicTop + index / 2 * kTopicRowPitch), kTopicSize};
}

VKNewestGuideViewController::VKNewestGuideViewController(QObject *parent)
    : VKGuideViewController(parent)
{
}

void VKNewestGuideViewController::loadView()
{
    VKGuideViewController::loadView();
    makeHeader();
    // Without a network the archive is not read either; the next reload shows
    // it. Asked once the network may be used: the launch holds it until the
    // first frame, which asking the system would hold up.
    platform::net::NetworkHold::whenFree(this, [this] {
        if (!showOfflineToastWhenNotReachable())
            loadOperations();
    });
}

void VKNewestGuideViewController::makeHeader()
{
    tableHeaderView_ = new QWidget(view());
    tableHeaderView_->setObjectName(QStringLiteral("newestHeader"));
    tableHeaderView_->setGeometry(0, 0, kFrame.width(), kHeaderHeight);
    tableHeaderView_->hide();
    for (int i = 0; i < kTopicCount; ++i) {
        auto *button = new VKOperationButton(tableHeaderView_);
        button->setObjectName(QStringLiteral("topicButton%1").arg(i + 1));
        button->setGeometry(topicButtonFrame(i));
        button->setLayer(kTopicLook);
        button->setImage(Images::named(kPlaceholder));
        connect(button, &VKOperationButton::tapped, this, [this, button] { clickButton(button); });
        buttons_.at(i) = button;
    }
    QLabel *title = platform::ui::Label::add(tableHeaderView_, "newestTitleLabel", kTitleFrame,
                                             platform::ui::Fonts::systemFont(18), QColor(50, 50, 50));
    title->setText(QStringLiteral("最新途笺"));
    platform::ui::ImageView::add(tableHeaderView_, "newestLine", QStringLiteral("home_line"), kLineFrame);
}

void VKNewestGuideViewController::reloadGuideData()
{
    // Calling view() makes sure loadView has run, so the header exists before it is attached.
    view();
    gridView()->setTableHeaderView(tableHeaderView_);
    gridView()->showNewestData();
    loadOperations();
}

void VKNewestGuideViewController::loadOperations()
{
    // The archive fills the buttons at once, and the server answer later replaces both the list
    // and the archive. An empty archive leaves the placeholders as they are.
    operationArray_ = DataManager::sharedManager().unarchiveRecords<VKOperation>(kArchiveName);
    fillButtons(operationArray_);
    VKOperation::getOperationWithCount(
        kTopicCount,
        [this](const VKOperationList &operations) {
            operationArray_ = operations;
            fillButtons(operationArray_);
            DataManager::sharedManager().archiveRecords(operationArray_, kArchiveName);
        },
        {}, this);
}

void VKNewestGuideViewController::fillButtons(const VKOperationList &operations)
{
    // Buttons past the list keep what they show.
    for (int i = 0; i < std::min<int>(operations.size(), kTopicCount); ++i) {
        VKOperationButton *button = buttons_.at(i);
        platform::net::ImageCache::setImage(button, operations.at(i)->operationPic, Images::named(kPlaceholder));
        button->setOperation(operations.at(i));
    }
}

void VKNewestGuideViewController::clickButton(VKOperationButton *button)
{
    const std::shared_ptr<VKOperation> operation = button->operation();
    // The button has no topic yet, as before any list arrives. The tap then only shows the offline
    // toast, when the network is unreachable.
    if (!operation) {
        showOfflineToastWhenNotReachable();
        return;
    }
    AnalyticsRecorder::event(QStringLiteral("opimageClick"), operation->operationTitle);
    OperationOpener::openFromTile(operation, homeViewController(), this);
}

void VKNewestGuideViewController::rememberWhichGuide(const std::shared_ptr<VKGuide> &guide)
{
    if (!guide)
        return;
    // Logs the guide's one-based place in the grid. A guide not found there (a negative index)
    // logs nothing.
    if (const qsizetype index = gridView()->indexOfGuide(*guide); index >= 0)
        AnalyticsRecorder::event(QStringLiteral("newGuideClick"), QString::number(index + 1));
}
