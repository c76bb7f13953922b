#include "poi/VKMapViewController.h"

#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <QLabel>

using platform::services::AnalyticsRecorder;
using platform::ui::Images;
using platform::ui::Label;
using platform::ui::View;

namespace {

constexpr int kPanelWidth = 668;
constexpr int kTopBarHeight = 57;

} // namespace

VKMapViewController::VKMapViewController(QObject *parent)
    : ViewController(parent)
{
}

void VKMapViewController::setBackView(QWidget *backView)
{
    backView_ = backView;
}

void VKMapViewController::initPinarray(const PoiList &entries)
{
    if (entries.isEmpty())
        return;
    AnalyticsRecorder::event(QStringLiteral("poiMap"), QStringLiteral("all point"));
    pins_.clear();
    for (const auto &entry : entries)
        pins_.append({entry->chineseName.value_or(QString()), entry->englishName.value_or(QString())});
    reloadPins();
}

void VKMapViewController::initPinarrayWithDic(const PoiInfo &poiInfo)
{
    AnalyticsRecorder::event(QStringLiteral("poiMap"), poiInfo.value(QStringLiteral("cateid")));
    pins_ = {{poiInfo.value(QStringLiteral("_chineseTitle")), poiInfo.value(QStringLiteral("_englishTitle"))}};
    reloadPins();
}

void VKMapViewController::setNavigationTitle(const QString &title)
{
    view();
    auto *label = new QLabel(topBar_);
    label->setObjectName(QStringLiteral("mapTitleLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(70, 15 + 1, 500, 26);
    label->setFont(platform::ui::Fonts::systemFont(19));
    label->setText(Label::isolated(title) + QStringLiteral("地图"));
    label->show();
}

int VKMapViewController::numberOfRowsInSection(platform::ui::TableView *, int)
{
    return static_cast<int>(pins_.size());
}

platform::ui::TableViewCell *VKMapViewController::cellForRowAtIndexPath(platform::ui::TableView *,
                                                                        const platform::ui::IndexPath &indexPath)
{
    const Pin &pin = pins_.at(indexPath.row);
    auto *cell = new platform::ui::TableViewCell;
    // Two names from the guide on one line, each in its own direction.
    cell->textLabel()->setText(pin.subtitle.isEmpty()
                                   ? pin.title
                                   : Label::isolated(pin.title) + QStringLiteral("  ") + Label::isolated(pin.subtitle));
    return cell;
}

void VKMapViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("mapPanel"));
    root->setGeometry(0, 20, 768, 1004);

    topBar_ = platform::ui::ImageView::add(root, "mapTopBar", QStringLiteral("bg_poi_detail_topbar"),
                                           {0, 0, kPanelWidth, kTopBarHeight});

    auto *backButton = new platform::ui::Button(root);
    backButton->setObjectName(QStringLiteral("mapBackButton"));
    backButton->setBackgroundImage(Images::named(QStringLiteral("btn_back_green")));
    backButton->setGeometry(15, 9, 40, 40);
    connect(backButton, &platform::ui::Control::tapped, this, &VKMapViewController::clickBackButton);
    platform::ui::EscapeKey::setCloseButton(root, backButton);

    // Where the map will lie.
    pinList_ = new platform::ui::TableView(root);
    pinList_->setObjectName(QStringLiteral("mapPinList"));
    pinList_->setGeometry(0, kTopBarHeight, kPanelWidth, 965);
    View::setBackgroundColor(pinList_, Qt::white);
    pinList_->setDataSource(this);
    // The top bar lies over the map.
    topBar_->raise();
    backButton->raise();
    setView(root);
}

void VKMapViewController::clickBackButton()
{
    platform::ui::PanelStack::shared().slideOut(this, backView_);
}

void VKMapViewController::reloadPins()
{
    if (pinList_)
        pinList_->reloadData();
}
