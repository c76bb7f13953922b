/*
 * Builds the about card cell: a grey background, the about image, and an invisible button raised
 * over the top left. When a presenting controller is set and the setting gives a web address, the
 * button opens that address in a modal in-app browser.
 */
#include "library/VKMoreViewHeaderCell.h"

#include "core/TovaBrowserViewController.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QUrl>

namespace {

const QRect kCardFrame(34, 0, 530, 284);
const QRect kLinkFrame(-10, 5, 200, 30);
// The system's grey.
const QColor kBackground(128, 128, 128);

} // namespace

VKMoreViewHeaderCell::VKMoreViewHeaderCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , linkButton_(new platform::ui::Button(this))
{
    platform::ui::View::setBackgroundColor(this, kBackground);
    auto *card = new platform::ui::ImageView(platform::ui::Images::named(QStringLiteral("about")), this);
    card->setObjectName(QStringLiteral("aboutCard"));
    card->setGeometry(kCardFrame);
    linkButton_->setObjectName(QStringLiteral("makerLink"));
    linkButton_->setGeometry(kLinkFrame);
    // The card image is made after the button and would cover it; raising the button lets taps
    // reach it.
    linkButton_->raise();
    connect(linkButton_, &platform::ui::Button::tapped, this, &VKMoreViewHeaderCell::openVesk);
    setSelectionStyle(SelectionStyle::None);
}

void VKMoreViewHeaderCell::openVesk()
{
    // With no presenter set, or the presenter gone (the QPointer clears), there is nothing to
    // present from.
    if (!currentVC_)
        return;
    const QUrl address(platform::services::Settings::value(QStringLiteral("MAKER_HOME_PAGE")));
    // When the browser's webAddress gives an empty result for the setting, nothing opens.
    if (TovaBrowserViewController::webAddress(address).isEmpty())
        return;
    auto *browser = new TovaBrowserViewController(address);
    browser->setModal(true);
    browser->setEnabledSafari(true);
    currentVC_->presentViewController(browser, true);
}
