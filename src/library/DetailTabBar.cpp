/*
 * Builds the white bar under the cover: a background image carrying three tab buttons, plus the
 * share and download buttons. A tap on a tab only emits tabClicked with that tab's index. The bar
 * never changes the selection by itself; its owner calls selectTab, and the constructor starts on
 * the about tab. Each tab's position comes from its index as x = 19 + tab × 130, and selectTab
 * restyles all three tabs on every call so that at most one looks chosen.
 */
#include "library/DetailTabBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/StretchableImage.h"
#include "platform/ui/View.h"

using platform::ui::Button;
using platform::ui::Images;
using platform::ui::StretchableImage;

namespace {

// Tab 0 starts at x 19, tab 1 at 149 and tab 2 at 279, each 130 wide. The last tab ends at 409,
// before the share button at 430.
constexpr int kTabWidth = 130;
constexpr int kTabStart = 19;
const QColor kUnselectedTitle(128, 128, 128);

// Stretched only along the row under its top 20 points.
StretchableImage capped(const QString &name)
{
    return StretchableImage::withLeftAndTopCaps(Images::named(name), 0, 20);
}

} // namespace

DetailTabBar::DetailTabBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detailTabBar"));
    resize(kWidth, kHeight);
    platform::ui::View::setBackgroundColor(this, Qt::white);
    auto *bar = platform::ui::ImageView::add(this, "detailFunctionView", QStringLiteral("bg_detail_tap"),
                                             {0, 0, kWidth, kHeight});
    // The buttons are children of this image view, so it has to accept input for them to be
    // tapped.
    bar->setUserInteractionEnabled(true);

    addTab(bar, AboutTab, QStringLiteral("简介"));
    addTab(bar, CommentTab, QStringLiteral("评论"));
    addTab(bar, RelationTab, QStringLiteral("相关途笺"));

    // The share button's background is the capped image, and its title is green.
    share_ = new Button(bar);
    share_->setObjectName(QStringLiteral("detailShareButton"));
    share_->setGeometry(430, 9, 100, 33);
    share_->setBackgroundImage(capped(QStringLiteral("btn_detail_share")));
    share_->setTitleColor(QColor(25, 128, 65));
    share_->setTitleFont(platform::ui::Fonts::systemFont(15));

    download_ = new Button(bar);
    download_->setObjectName(QStringLiteral("detailDownloadButton"));
    download_->setGeometry(549, 9, 100, 33);
    download_->setTitleFont(platform::ui::Fonts::systemFont(15));
    // The bar starts on the about tab, which matches the controller's initial tab state of 0.
    selectTab(AboutTab);
}

Button *DetailTabBar::addTab(QWidget *bar, int tab, const QString &title)
{
    auto *button = new Button(bar);
    button->setObjectName(QStringLiteral("detailTab%1").arg(tab));
    // Each tab fills the bar's full height of 52 points. Tabs sit side by side at their
    // index-derived x.
    button->setGeometry(kTabStart + tab * kTabWidth, 0, kTabWidth, kHeight);
    button->setTitle(title);
    button->setTitleFont(platform::ui::Fonts::systemFont(15));
    button->setTitleColor(Qt::black, Button::State::Highlighted);
    // tab is captured by value, so each button reports its own index.
    connect(button, &Button::tapped, this, [this, tab] { emit tabClicked(tab); });
    // at() throws for an index outside 0 to 2, so only the three Tab values can be added.
    tabs_.at(tab) = button;
    return button;
}

void DetailTabBar::selectTab(int tab)
{
    // All three tabs are restyled on every call, not just the old and new one. A tab value outside
    // 0 to 2 leaves all of them unselected.
    for (int index = 0; index < int(tabs_.size()); ++index) {
        Button *button = tabs_.at(index);
        const bool chosen = index == tab;
        button->setSelected(chosen);
        button->setBackgroundImage(chosen ? capped(QStringLiteral("btn_detail_tag_selected")) : StretchableImage());
        button->setTitleColor(chosen ? QColor(Qt::black) : kUnselectedTitle);
        // Raising the chosen tab lets its capped background overlap the neighbouring tabs.
        if (chosen)
            button->raise();
    }
}

void DetailTabBar::setDownloadImage(const QString &imageName)
{
    // Only the button's image changes; its title and background stay as they were.
    download_->setImage(Images::named(imageName));
}
