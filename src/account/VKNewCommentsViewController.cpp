#include "account/VKNewCommentsViewController.h"

#include "core/VKGuide.h"
#include "platform/ui/Control.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QPushButton>

using platform::ui::View;
using platform::ui::Window;

VKNewCommentsViewController::VKNewCommentsViewController(QObject *parent)
    : ViewController(parent)
{
}

void VKNewCommentsViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("commentComposer"));
    root->setGeometry(0, 0, Window::kWidth, Window::kHeight);

    auto *mask = new platform::ui::Control(root);
    mask->setObjectName(QStringLiteral("commentMask"));
    mask->setGeometry(root->rect());
    View::setBackgroundColor(mask, Qt::black);
    View::setAlpha(mask, 0.5);
    connect(mask, &platform::ui::Control::tapped, this, &VKNewCommentsViewController::clickCloseButton);

    // Centred, 30 points above the middle.
    auto *panel = new QWidget(root);
    panel->setObjectName(QStringLiteral("commentPanel"));
    panel->setGeometry(53, 252, 661, 459);
    View::setBackgroundColor(panel, Qt::white);

    auto *closeButton = new QPushButton(QStringLiteral("取消"), panel);
    closeButton->setObjectName(QStringLiteral("commentCloseButton"));
    closeButton->setGeometry(23, 18, 52, 30);
    closeButton->setFont(platform::ui::Fonts::systemFont(16));
    connect(closeButton, &QPushButton::clicked, this, &VKNewCommentsViewController::clickCloseButton);

    auto *nameLabel = new QLabel(panel);
    nameLabel->setObjectName(QStringLiteral("commentGuideName"));
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setAlignment(Qt::AlignCenter);
    nameLabel->setGeometry(95, 18, 471, 30);
    nameLabel->setFont(platform::ui::Fonts::systemFont(19));
    nameLabel->setText(guide_ ? guide_->guideName : QString());
    setView(root);
}

void VKNewCommentsViewController::clickCloseButton()
{
    View::removeFromSuperview(view());
    deleteLater();
}
