/*
 * Tests the update screen's controller inside a platform window. The first test checks the notice
 * shown as HTML in its web view, the button's frame and title, and the panel's stretched picture.
 * It then checks that clicking the button opens the update address outside the app. The second
 * test puts the update screen over a home screen whose search field has focus, types keys while it
 * pops in and after, and checks that none reach the field. Every wait is bounded by the support
 * helpers' hang deadline, so a hang fails the test instead of blocking it.
 */
#include "app/UpdateViewController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "support/EventLoopWait.h"
#include "support/HangDeadline.h"
#include "support/OpenedOutside.h"
#include "support/Screenshots.h"
#include "support/WebElement.h"
#include "support/WebLoadRecorder.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(UpdateViewControllerTest, ShowsTheNoticeAsHtmlAndTheButtonOpensTheAddress)
{
    // Collects each address the code asks to have opened outside the app; at the end it must hold
    // just the one expected address.
    testsupport::OpenedOutside opened;
    platform::ui::Window window;
    UpdateViewController update;
    update.setUpdateURL("http://127.0.0.1:9/store/product");
    update.setUpdateContent("<h2>新版本</h2><p>请更新到 <b>2.0</b>。<img src='relative.png'></p>");
    testsupport::WebLoadRecorder recorder;
    update.view(); // the notice starts loading as the view is built
    // The notice view exists only after view() has built it, so the recorder can be attached only
    // here; its wait below still sees that load finish.
    update.noticeView()->setDelegate(&recorder);
    window.addSubview(&update);
    window.show();
    ASSERT_TRUE(recorder.waitForFinish());
    // A later notice is kept, not shown.
    update.setUpdateContent("<p>other</p>");

    // The script result comes back through the callback, and an invalid QVariant marks it as not
    // arrived yet, which the next wait polls for.
    QVariant text;
    update.noticeView()->evaluateJavaScript("document.body.innerText + '|' + document.baseURI",
                                            [&](const QVariant &value) { text = value; });
    ASSERT_TRUE(testsupport::waitFor([&] { return text.isValid(); }));
    // The text must be the first notice's, not the later one kept unshown, with a blank line
    // between the heading and the paragraph; the image adds no text.
    EXPECT_TRUE(text.toString().startsWith("新版本\n\n请更新到 2.0。|")) << text.toString().toStdString();
    // With no base address the relative picture is not resolved against the update address, so
    // nothing after the bar holds "http".
    EXPECT_FALSE(text.toString().contains("http")); // no base address

    auto *button = update.view()->findChild<platform::ui::Button *>("updateButton");
    EXPECT_EQ(button->geometry(), QRect(768 - 138, 64 + 308 + 20, 120, 43));
    EXPECT_EQ(button->title(), "立即更新");
    EXPECT_EQ(update.view()->geometry(), window.rect());
    // The picture keeps its 6-point top cap (its darker top band) and stretches the row below it.
    const QImage panel = update.view()->findChild<QWidget *>("updatePanel")->grab().toImage();
    EXPECT_EQ(QColor(panel.pixel(panel.width() / 2, 3)), QColor(0xf1, 0xf1, 0xea));
    EXPECT_EQ(QColor(panel.pixel(panel.width() / 2, 8)), QColor(0xfb, 0xfb, 0xf8));
    // Waits until the web page is painted, so the saved screenshot shows the notice rather than an
    // empty view.
    ASSERT_TRUE(testsupport::waitForDrawnPage(update.noticeView()));
    testsupport::Screenshots::save(&window, "reader", "update");
    QTest::mouseClick(button, Qt::LeftButton);
    // Exactly one open, of the address set at the start, unchanged.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("http://127.0.0.1:9/store/product")});
}

// The covered screen's search field gets nothing typed while the update
// screen pops in and shows, not even after it takes the keyboard for itself
// or Tab wanders.
TEST(UpdateViewControllerTest, TakesAndKeepsTheKeyboardFromTheScreenItCovers)
{
    platform::ui::Window window;
    auto *home = new platform::ui::ViewController;
    window.setRootViewController(home);
    auto *search = new QLineEdit(home->view());
    search->setGeometry(20, 20, 300, 30);
    // The window must be active for key clicks sent to its handle to reach the focused field; the
    // wait gives up at the hang deadline.
    window.makeKeyAndVisible();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kHangDeadlineMs));
    search->setFocus();
    // Letters are mixed with Tabs, so focus moving by Tab cannot carry a key into the search field
    // either.
    const auto type = [&window] {
        for (Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_Tab, Qt::Key_C, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_D})
            QTest::keyClick(window.windowHandle(), key);
    };

    UpdateViewController update;
    // Animation is on only for the pop-in, so the first round of typing lands mid-animation; it is
    // turned off again before the later rounds.
    platform::ui::Animation::setEnabled(true);
    window.addSubview(&update);
    platform::ui::Animation::popIn(update.view(), {{0.2, 0.5, 1.1}, {0.13, 0.8, 0.9}, {0.13, 1.0, 1.0}});
    type();
    // Bounded wait until the popped-in view is actually visible.
    ASSERT_TRUE(QTest::qWaitFor([&update] { return update.view()->isVisible(); }, testsupport::kHangDeadlineMs))
        << "popped in";
    platform::ui::Animation::setEnabled(false);
    type();
    // Once the view is shown, focus lies in the update view or one of its descendants.
    QWidget *focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == update.view() || update.view()->isAncestorOf(focus));
    // Even with focus handed straight back to the field, the typing after it leaves the field
    // empty, so the update screen keeps the keyboard.
    search->setFocus();
    type();
    EXPECT_EQ(search->text(), "");
}

} // namespace
