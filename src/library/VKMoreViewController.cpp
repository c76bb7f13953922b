#include "library/VKMoreViewController.h"

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

VKMoreViewController::VKMoreViewController(QObject *parent)
    : ViewController(parent)
{
}

void VKMoreViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("moreView"));
    root->setGeometry(170, 44, 598, 960);
    platform::ui::View::setBackgroundColor(root, Qt::transparent);
    tableView_ = new platform::ui::TableView(root);
    tableView_->setObjectName(QStringLiteral("moreTableView"));
    tableView_->setGeometry(root->rect());
    setView(root);
}
