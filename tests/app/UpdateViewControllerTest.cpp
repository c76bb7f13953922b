#include "app/UpdateViewController.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/Window.h"
#include "support/EventLoopWait.h"
#include "support/Screenshots.h"
#include "support/WebLoadRecorder.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(UpdateViewControllerTest, ShowsTheNoticeAsHtmlAndTheButtonOpensTheAddress)
{
    QList<QUrl> opened;
    platform::services::ExternalOpener::setTestHook([&](const QUrl &url) {
        opened << url;
        return true;
    });
    platform::ui::Window window;
    UpdateViewController update;
    update.setUpdateURL("http://127.0.0.1:9/store/product");
    update.setUpdateContent("<h2>新版本</h2><p>请更新到 <b>2.0</b>。<img src='relative.png'></p>");
    testsupport::WebLoadRecorder recorder;
    update.view(); // the notice starts loading as the view is built
    update.noticeView()->setDelegate(&recorder);
    window.addSubview(&update);
    window.show();
    ASSERT_TRUE(recorder.waitForFinish());
    // A later notice is kept, not shown.
    update.setUpdateContent("<p>other</p>");

    QVariant text;
    update.noticeView()->evaluateJavaScript("document.body.innerText + '|' + document.baseURI",
                                            [&](const QVariant &value) { text = value; });
    ASSERT_TRUE(testsupport::waitFor([&] { return text.isValid(); }, 20000));
    EXPECT_TRUE(text.toString().startsWith("新版本\n\n请更新到 2.0。|")) << text.toString().toStdString();
    EXPECT_FALSE(text.toString().contains("http")); // no base address

    auto *button = update.view()->findChild<QPushButton *>("updateButton");
    EXPECT_EQ(button->geometry(), QRect(768 - 138, 64 + 308 + 20, 120, 43));
    EXPECT_EQ(button->text(), "立即更新");
    EXPECT_EQ(update.view()->geometry(), window.rect());
    testsupport::Screenshots::save(&window, "reader", "update");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("http://127.0.0.1:9/store/product")});
    platform::services::ExternalOpener::setTestHook({});
}

} // namespace
