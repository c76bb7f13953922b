/*
 * Builds the widgets that the account screens share: a header image with a centred title, small
 * header buttons with a label inside, and a large action button. Each function creates the widget
 * as a child of the given parent and sets its object name, frame and artwork. The caller connects
 * signals and keeps the pointer, while Qt's parent ownership frees the widgets.
 */
#include "account/AccountViews.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"

#include <QLabel>

using platform::ui::Button;
using platform::ui::Fonts;
using platform::ui::Images;
using platform::ui::ImageView;
using platform::ui::Label;

ImageView *AccountViews::header(QWidget *parent, const QRect &frame, const QRect &titleFrame, const QString &title,
                                const QFont &font)
{
    auto *header = new ImageView(Images::named(QStringLiteral("登录背景框1@2x")), parent);
    header->setObjectName(QStringLiteral("accountHeader"));
    header->setGeometry(frame);
    // Turned on so that header buttons, which are children of the image, receive presses.
    header->setUserInteractionEnabled(true);
    QLabel *label =
        Label::add(header, "accountTitleLabel", titleFrame,
                   font == QFont() ? Fonts::fontWithName(QStringLiteral("HiraKakuProN-W6"), 20) : font, Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setText(title);
    return header;
}

Button *AccountViews::headerButton(QWidget *parent, const char *name, QPoint origin, const QString &title, int fontSize)
{
    auto *button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    // The size is fixed; the caller chooses only the origin.
    button->setGeometry(QRect(origin, QSize(53, 31)));
    button->setBackgroundImage(Images::named(QStringLiteral("登录页返回按钮背景@2x")));
    QLabel *label = Label::add(button, "headerButtonLabel", {0, 5, 53, 20}, Fonts::systemFont(fontSize), Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setText(title);
    return button;
}

Button *AccountViews::actionButton(QWidget *parent, const char *name, const QRect &frame, const QString &title)
{
    auto *button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(frame);
    button->setBackgroundImage(Images::named(QStringLiteral("btn_logout")));
    button->setTitle(title);
    button->setTitleFont(Fonts::systemFont(16));
    button->setTitleColor(Qt::white);
    // A shadow of 30 % black, offset one point downward.
    button->setTitleShadowColor(QColor::fromRgbF(0, 0, 0, 0.3));
    button->setTitleShadowOffset({0, 1});
    return button;
}
