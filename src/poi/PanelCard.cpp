/*
 * Builds a POI panel's white card under the given root: the card sits at x 99 across the window's
 * full height, with a 57-point top-bar picture across its width and a 40-point close button at the
 * y the caller chooses.
 */
#include "poi/PanelCard.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using platform::ui::Images;

PanelCard PanelCard::add(QWidget *root, const QString &namePrefix, int closeButtonY)
{
    PanelCard parts;
    // Parented to root, so Qt deletes the card and all built on it with the root; the returned
    // struct owns nothing.
    parts.card = new QWidget(root);
    parts.card->setObjectName(namePrefix + QStringLiteral("Card"));
    parts.card->setGeometry(kX, 0, kWidth, platform::ui::Window::kHeight);
    platform::ui::View::setBackgroundColor(parts.card, Qt::white);

    auto *topBar = new platform::ui::ImageView(Images::named(QStringLiteral("bg_poi_detail_topbar")), parts.card);
    topBar->setObjectName(namePrefix + QStringLiteral("TopBar"));
    topBar->setGeometry(0, 0, kWidth, 57);

    auto *closeButton = new platform::ui::Button(parts.card);
    closeButton->setObjectName(namePrefix + QStringLiteral("CloseButton"));
    closeButton->setBackgroundImage(Images::named(QStringLiteral("btn_detail_close")));
    closeButton->setGeometry(20, closeButtonY, 40, 40);
    parts.closeButton = closeButton;
    return parts;
}
