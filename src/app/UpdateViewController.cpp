#include "app/UpdateViewController.h"

#include "platform/services/ExternalOpener.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

using platform::ui::View;
using platform::ui::Window;

UpdateViewController::UpdateViewController(QObject *parent)
    : ViewController(parent)
{
}

void UpdateViewController::setUpdateContent(const QString &content)
{
    updateContent_ = content;
    if (auto *notice = isViewLoaded() ? view()->findChild<QLabel *>(QStringLiteral("updateNotice")) : nullptr)
        notice->setText(content);
}

void UpdateViewController::loadView()
{
    ViewController::loadView();
    QWidget *view = this->view();
    view->setObjectName(QStringLiteral("updateView"));
    View::setBackgroundColor(view, QColor(240, 240, 240));

    const QRect panel(19, 64, Window::kWidth - 38, 308);
    auto *notice = new QLabel(updateContent_, view);
    notice->setObjectName(QStringLiteral("updateNotice"));
    notice->setTextFormat(Qt::RichText);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    notice->setGeometry(panel.adjusted(11, 10, -11, -10));

    auto *button = new QPushButton(QStringLiteral("立即更新"), view);
    button->setObjectName(QStringLiteral("updateButton"));
    button->setGeometry(Window::kWidth - 138, panel.bottom() + 1 + 20, 120, 43);
    connect(button, &QPushButton::clicked, this, &UpdateViewController::clickUpdateButton);
}

void UpdateViewController::clickUpdateButton()
{
    platform::services::ExternalOpener::openURL(QUrl(updateURL_));
}
