#include "library/VKMoreViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

TEST(VKMoreViewController, ViewBesideTheSidebarHoldsTheTable)
{
    platform::ui::ViewController home;
    VKMoreViewController more;
    more.setHomeViewController(&home);
    EXPECT_EQ(more.tableView(), nullptr);
    QWidget *view = more.view();
    EXPECT_EQ(view->geometry(), QRect(170, 44, 598, 960));
    EXPECT_EQ(view->palette().color(QPalette::Window).alpha(), 0);
    ASSERT_NE(more.tableView(), nullptr);
    EXPECT_EQ(more.tableView()->parentWidget(), view);
    EXPECT_EQ(more.homeViewController(), &home);
}
