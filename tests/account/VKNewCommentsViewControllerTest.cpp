#include "account/VKNewCommentsViewController.h"
#include "core/VKGuide.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(VKNewCommentsViewControllerTest, ShowsTheGuideAndCancelClosesAndLetsGo)
{
    platform::ui::Window window;
    window.makeKeyAndVisible();
    auto guide = std::make_shared<VKGuide>();
    guide->guideName = QStringLiteral("<b>巴黎</b>");
    QPointer<VKNewCommentsViewController> composer = new VKNewCommentsViewController;
    composer->setGuide(guide);
    window.addSubview(composer->view());

    QWidget *view = composer->view();
    EXPECT_EQ(view->findChild<QWidget *>("commentPanel")->geometry(), QRect(53, 252, 661, 459));
    auto *name = view->findChild<QLabel *>("commentGuideName");
    EXPECT_EQ(name->text(), guide->guideName);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    auto *cancel = view->findChild<QPushButton *>("commentCloseButton");
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));

    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, 2000));
}
