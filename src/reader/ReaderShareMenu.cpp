/*
 * Presents the reader's share menu in a popover anchored under a toolbar button. open builds the
 * menu from the Subject's guide fields and page, replaces any popover still held, and shows the
 * new one with its arrow pointing up at the button. The menu is given both its popover and the
 * reader.
 */
#include "reader/ReaderShareMenu.h"

#include "account/LumoCustomPopoverBackgroundForShareView.h"
#include "account/ReaderShareTexts.h"
#include "account/ShareKitViewController.h"
#include "reader/ThumbnailFit.h"

namespace {

constexpr QSize kImageSize{512, 384};
constexpr QSize kPopoverSize{280, 152};
// The popover points at its button from this far below the button's top.
constexpr int kAnchorDrop = 3;

} // namespace

ReaderShareMenu::ReaderShareMenu(platform::ui::ViewController *reader)
    : reader_(reader)
{
}

void ReaderShareMenu::open(const Subject &subject, QWidget *button)
{
    ShareKitViewController *menu = makeMenu(subject);
    // Deleting the previous popover keeps only one share menu alive; the first time popover_ is
    // null, and deleting null does nothing.
    delete popover_;
    popover_ = new platform::ui::Popover(menu, reader_);
    popover_->setObjectName(QStringLiteral("sharePopover"));
    menu->setPopVC(popover_);
    popover_->setPopoverContentSize(kPopoverSize);
    popover_->setPopoverBackgroundViewClass<LumoCustomPopoverBackgroundForShareView>();
    // The anchor is the button's own rect moved 3 px down, in the button's coordinates.
    popover_->presentPopoverFromRect(button->rect().translated(0, kAnchorDrop), button,
                                     platform::ui::PopoverArrowDirection::Up, true);
}

ShareKitViewController *ReaderShareMenu::makeMenu(const Subject &subject) const
{
    auto *menu = new ShareKitViewController;
    menu->setGuide(subject.guide);
    menu->setBarTitle(QStringLiteral("分享途笺"));
    menu->setDetail(false);
    menu->setRead_flag(true);
    menu->setMailSubject(ReaderShareTexts::mailSubject(subject.guideName));
    menu->setShareText(ReaderShareTexts::mailBody(subject.guideName));
    menu->setSinaText(ReaderShareTexts::sinaText(subject.guideName));
    // The cover is fitted into 512×384 to serve as the shared image.
    menu->setShareImage(ThumbnailFit::thumbnailWithImageWithoutScale(subject.cover, kImageSize));
    menu->setGuideName(subject.guideName);
    menu->setGuideID(subject.guideID);
    menu->setUpdateTime(subject.updateDate);
    // The page goes as text, so page 12 becomes "12".
    menu->setPageNum(QString::number(subject.page));
    menu->setCurrentVC(reader_);
    menu->showInTableView();
    return menu;
}
