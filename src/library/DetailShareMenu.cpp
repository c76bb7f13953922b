/*
 * Builds and shows the share menu for a guide. makeMenu fills a ShareKitViewController with texts
 * made from the guide's name, its id, update time, page count and a thumbnail of the given cover.
 * present then wraps that menu in a popover anchored on the share button. present also hands the
 * popover back to the menu through setPopVC, so the two calls are made in that order on the same
 * menu.
 */
#include "library/DetailShareMenu.h"

#include "account/LumoCustomPopoverBackgroundForShareView.h"
#include "account/ReaderShareTexts.h"
#include "account/ShareKitViewController.h"
#include "core/VKGuide.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Popover.h"
#include "reader/ThumbnailFit.h"

using platform::foundation::description;

ShareKitViewController *DetailShareMenu::makeMenu(const std::shared_ptr<VKGuide> &guide, const QImage &cover,
                                                  platform::ui::ViewController *opener)
{
    auto *menu = new ShareKitViewController;
    menu->setGuide(guide);
    menu->setBarTitle(QStringLiteral("分享途笺"));
    menu->setDetail(true);
    // The mail subject, mail body and Weibo text are all derived from the guide's name alone.
    menu->setMailSubject(ReaderShareTexts::mailSubject(guide->guideName));
    menu->setShareText(ReaderShareTexts::mailBody(guide->guideName));
    menu->setSinaText(ReaderShareTexts::sinaText(guide->guideName));
    // The share picture is made from whatever image the caller passes as cover, sized against
    // kImageSize, 512 by 384.
    menu->setShareImage(ThumbnailFit::thumbnailWithImageWithoutScale(cover, kImageSize));
    menu->setCurrentVC(opener);
    menu->setGuideName(guide->guideName);
    menu->setGuideID(guide->guideId.description());
    menu->setUpdateTime(description(guide->guideUpdateTime));
    // The page count is read through intValue and narrowed to 32 bits before it is written as
    // text.
    menu->setPageNum(QString::number(qint32(platform::foundation::intValue(guide->guidePageCount))));
    menu->showInTableView();
    return menu;
}

platform::ui::Popover *DetailShareMenu::present(ShareKitViewController *menu, QWidget *button, QObject *owner)
{
    // owner is passed as the popover's parent, so the popover's lifetime follows the owner rather
    // than the menu.
    auto *popover = new platform::ui::Popover(menu, owner);
    popover->setObjectName(QStringLiteral("detailSharePopover"));
    menu->setPopVC(popover);
    popover->setPopoverBackgroundViewClass<LumoCustomPopoverBackgroundForShareView>();
    popover->setPopoverContentSize(kPopoverSize);
    // The anchor is the button's own rectangle, in the button's coordinates, with the arrow
    // pointing up, so the popover hangs beneath the button.
    popover->presentPopoverFromRect(button->rect(), button, platform::ui::PopoverArrowDirection::Up, true);
    return popover;
}
