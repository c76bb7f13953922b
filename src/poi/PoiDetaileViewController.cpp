#include "poi/PoiDetaileViewController.h"

#include "core/Toast.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/PoiLogging.h"
#include "poi/VKMapViewController.h"

#include <QLabel>

using platform::ui::Fonts;
using platform::ui::Images;
using platform::ui::Label;
using platform::ui::PanelStack;
using platform::ui::View;
using platform::ui::Window;

PoiDetaileViewController::PoiDetaileViewController(const std::optional<PoiInfo> &poiInfo, QObject *parent)
    : ViewController(parent)
    , poiInfoDic_(poiInfo)
{
    if (poiInfoDic_)
        platform::services::AnalyticsRecorder::event(QStringLiteral("poiDetail"),
                                                     poiInfoDic_->value(QStringLiteral("cateid")));
}

void PoiDetaileViewController::loadPoiData(qint32 poiId)
{
    if (Toast::showNoNetworkWhenNotReachable(Window::keyWindow()))
        return;
    Toast::hideToastActivity(view());
    Toast::makeToastActivity(view());
    poiId_ = poiId;
    showPoiId();
    qCDebug(lcPoi) << "the POI panel's details are not loaded yet, POI" << poiId;
}

void PoiDetaileViewController::closeAllPoiPanels()
{
    QWidget *window = Window::keyWindow();
    for (int tag : {kReaderBackdropTag, kMapBackdropTag, kAllCommentsBackdropTag})
        View::removeViewWithTag(window, tag);
    PanelStack &stack = PanelStack::shared();
    // A map's backdrop goes with it, also when it was stacked without it.
    for (const auto &entry : std::as_const(stack.entries()))
        if (auto *map = qobject_cast<VKMapViewController *>(entry.get()))
            View::removeFromSuperview(map->backView());
    stack.closeAll([](platform::ui::ViewController *panel) {
        return qobject_cast<VKMapViewController *>(panel) || qobject_cast<PoiDetaileViewController *>(panel);
    });
}

void PoiDetaileViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("poiPanel"));
    root->setGeometry(0, 0, Window::kWidth, Window::kHeight);

    auto *tapArea = new platform::ui::Control(root);
    tapArea->setObjectName(QStringLiteral("poiTapArea"));
    tapArea->setGeometry(root->rect());
    connect(tapArea, &platform::ui::Control::tapped, this, &PoiDetaileViewController::closeAllPoiPanels);

    QWidget *card = addCard(root);
    const PoiInfo info = poiInfoDic_.value_or(PoiInfo());
    Label::add(card, "poiTitleLabel", {70, 5, 500, 30}, Fonts::systemFont(19), Qt::black)
        ->setText(info.value(QStringLiteral("_chineseTitle")));
    Label::add(card, "poiSubtitleLabel", {70, 32, 500, 20}, Fonts::systemFont(14), QColor(150, 150, 150))
        ->setText(info.value(QStringLiteral("_englishTitle")));
    Label::add(card, "poiIdLabel", {20, 75, 628, 30}, Fonts::systemFont(16), QColor(150, 150, 150));
    setView(root);
}

QWidget *PoiDetaileViewController::addCard(QWidget *root)
{
    constexpr int kCardWidth = 668;
    auto *card = new QWidget(root);
    card->setObjectName(QStringLiteral("poiCard"));
    card->setGeometry(99, 0, kCardWidth, Window::kHeight);
    View::setBackgroundColor(card, Qt::white);

    platform::ui::ImageView::add(card, "poiTopBar", QStringLiteral("bg_poi_detail_topbar"), {0, 0, kCardWidth, 57});

    auto *closeButton = new platform::ui::Button(card);
    closeButton->setObjectName(QStringLiteral("poiCloseButton"));
    closeButton->setBackgroundImage(Images::named(QStringLiteral("btn_detail_close")));
    closeButton->setGeometry(20, 7, 40, 40);
    connect(closeButton, &platform::ui::Control::tapped, this, &PoiDetaileViewController::clickCloseButton);
    platform::ui::EscapeKey::setCloseButton(root, closeButton);
    return card;
}

void PoiDetaileViewController::clickCloseButton()
{
    PanelStack::shared().slideOut(this, backView_);
}

void PoiDetaileViewController::showPoiId()
{
    if (auto *label = view()->findChild<QLabel *>(QStringLiteral("poiIdLabel")))
        label->setText(QStringLiteral("POI %1").arg(poiId_));
}

// Placeholders until the details are shown.
PoiDetaileViewController::~PoiDetaileViewController() = default;
void PoiDetaileViewController::loadPoiDataDidFinish(qint32)
{
}
void PoiDetaileViewController::loadPoiDataDidFail(qint32)
{
}
void PoiDetaileViewController::poiCoverTap()
{
}
void PoiDetaileViewController::poiMapTap()
{
}
void PoiDetaileViewController::clickAddCommentButton()
{
}
void PoiDetaileViewController::addAllCommentListView()
{
}
void PoiDetaileViewController::getPoilistInfoAndTurnToMap()
{
}
void PoiDetaileViewController::goWeb(const QString &)
{
}
QString PoiDetaileViewController::deleteRichText(const QString &text)
{
    return text;
}
int PoiDetaileViewController::calculateLabelHeightWithString(const QString &)
{
    return 20;
}
int PoiDetaileViewController::numberOfSectionsInTableView(platform::ui::TableView *)
{
    return 1;
}
int PoiDetaileViewController::numberOfRowsInSection(platform::ui::TableView *, int)
{
    return 0;
}
platform::ui::TableViewCell *PoiDetaileViewController::cellForRowAtIndexPath(platform::ui::TableView *,
                                                                             const platform::ui::IndexPath &)
{
    return nullptr;
}
double PoiDetaileViewController::heightForRowAtIndexPath(platform::ui::TableView *, const platform::ui::IndexPath &)
{
    return 0;
}
double PoiDetaileViewController::heightForHeaderInSection(platform::ui::TableView *, int)
{
    return 0;
}
QWidget *PoiDetaileViewController::viewForHeaderInSection(platform::ui::TableView *, int)
{
    return nullptr;
}
std::optional<platform::ui::IndexPath>
PoiDetaileViewController::willSelectRowAtIndexPath(platform::ui::TableView *, const platform::ui::IndexPath &)
{
    return std::nullopt;
}
void PoiDetaileViewController::scrollViewDidScroll(platform::ui::TableView *)
{
}
void PoiDetaileViewController::didDismissWithButtonIndex(platform::ui::AlertView *, int)
{
}
void PoiDetaileViewController::viewDidAppear(bool)
{
}
