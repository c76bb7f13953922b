/*
 * Tests AlertView's buttons, secure text field and delegate calls on a visible window. Delegate
 * records each callback as an Answer holding the hook name, the alert's tag, the button index and,
 * for clicks, the first field's text, so a whole sequence compares at once. It can also dismiss
 * the alert from inside the click. button(i) finds the alert's buttons by their object name
 * alertButtonN.
 */
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::ui::AlertView;
using platform::ui::AlertViewDelegate;
using platform::ui::Window;

namespace {

struct Answer {
    std::string hook;
    int tag;
    int index;
    QString text;
    // The defaulted equality lets vectors of answers compare whole in EXPECT_EQ.
    bool operator==(const Answer &) const = default;
};

class Delegate : public QObject, public AlertViewDelegate {
public:
    std::vector<Answer> answers;
    bool dismissInClick = false;

    void clickedButtonAtIndex(AlertView *alert, int index) override
    {
        answers.push_back({"clicked", alert->tag(), index, fieldText(alert)});
        if (dismissInClick)
            alert->dismissWithClickedButtonIndex(index, true);
    }
    void didDismissWithButtonIndex(AlertView *alert, int index) override
    {
        answers.push_back({"dismissed", alert->tag(), index, {}});
    }

private:
    static QString fieldText(AlertView *alert)
    {
        // A plain alert has no field at index 0, so its click answers carry an empty text.
        return alert->textFieldAtIndex(0) ? alert->textFieldAtIndex(0)->text() : QString();
    }
};

class AlertViewTest : public ::testing::Test {
protected:
    void SetUp() override { window.makeKeyAndVisible(); }

    QPushButton *button(int index)
    {
        return window.findChild<QPushButton *>(QStringLiteral("alertButton%1").arg(index));
    }

    Window window;
    Delegate delegate;
};

} // namespace

TEST_F(AlertViewTest, ButtonReportsItsIndexAndTheAlertsTag)
{
    struct Case {
        QString cancel;
        QStringList others;
        int click;
        QString title;
    };
    // Index 0 is the cancel button when one is given; with no cancel title, index 0 is the first
    // other button, as the third case shows.
    for (const Case &c : {Case{"忽略", {"了解详情"}, 1, "了解详情"}, Case{"忽略", {"了解详情"}, 0, "忽略"},
                          Case{{}, {"确定"}, 0, "确定"}}) {
        delegate.answers.clear();
        auto *alert = new AlertView({}, "message", &delegate, c.cancel, c.others);
        alert->setTag(10076);
        alert->show();
        ASSERT_NE(window.findChild<QWidget *>("alertView"), nullptr);
        ASSERT_NE(button(c.click), nullptr);
        EXPECT_EQ(button(c.click)->text(), c.title);

        QTest::mouseClick(button(c.click), Qt::LeftButton);
        // One click reports clicked, then dismissed, both with the same index and tag, and the
        // alert leaves the window.
        EXPECT_EQ(delegate.answers,
                  (std::vector<Answer>{{"clicked", 10076, c.click, {}}, {"dismissed", 10076, c.click, {}}}));
        EXPECT_EQ(window.findChild<QWidget *>("alertView"), nullptr);
    }
}

TEST_F(AlertViewTest, SecureFieldIsReadAtClickAndDismissalHappensOnce)
{
    // The delegate dismisses from inside its click, which must not produce a second dismissed
    // answer.
    delegate.dismissInClick = true;
    auto *alert = new AlertView("Password Protected", "'a.pdf' needs a password:", &delegate, "Cancel", {"Done"});
    alert->setAlertViewStyle(AlertView::Style::SecureTextInput);
    alert->show();
    QLineEdit *field = alert->textFieldAtIndex(0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    QTest::keyClicks(field, "secret");

    // Button 1 is Done; the field is read when the click is reported, and an alert without setTag
    // reports tag 0.
    QTest::mouseClick(button(1), Qt::LeftButton);
    EXPECT_EQ(delegate.answers, (std::vector<Answer>{{"clicked", 0, 1, "secret"}, {"dismissed", 0, 1, {}}}));
}

TEST_F(AlertViewTest, DelegateThatIsGoneIsNotCalled)
{
    auto gone = std::make_unique<Delegate>();
    auto *alert = new AlertView({}, "message", gone.get(), "OK");
    alert->show();
    // The delegate is destroyed while the alert is still up; the click must still close the alert
    // without calling it.
    gone.reset();
    QTest::mouseClick(button(0), Qt::LeftButton);
    EXPECT_EQ(window.findChild<QWidget *>("alertView"), nullptr);
}
