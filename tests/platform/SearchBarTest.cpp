/*
 * Tests SearchBar through the QLineEdit inside it. Recorder stands in as delegate: it counts the
 * shouldBeginEditing questions and logs every text change and search. The fixture shows a window
 * holding the bar, so synthesized clicks and keys reach the field.
 */
#include "platform/ui/SearchBar.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using platform::ui::SearchBar;

namespace {

// Records what the bar tells it; answers shouldBeginEditing as set.
class Recorder : public platform::ui::SearchBarDelegate {
public:
    bool searchBarShouldBeginEditing(SearchBar *) override
    {
        ++asked;
        return allowEditing;
    }
    void textDidChange(SearchBar *, const QString &text) override { changes.push_back(text); }
    void searchBarSearchButtonClicked(SearchBar *bar) override { searches.push_back(bar->text()); }

    bool allowEditing = true;
    int asked = 0;
    std::vector<QString> changes;
    std::vector<QString> searches;
};

class SearchBarTest : public ::testing::Test {
protected:
    SearchBarTest()
    {
        window_.resize(400, 100);
        bar_ = new SearchBar(&window_);
        bar_->setGeometry(10, 0, 185, 44);
        bar_->setDelegate(&recorder_);
        window_.show();
    }

    // Finds the field by type, so the bar must hold only one QLineEdit.
    QLineEdit *field() const { return bar_->findChild<QLineEdit *>(); }
    // The point (20, 10) lies well inside the field, which sits in a bar laid out at 185x44.
    void click() { QTest::mouseClick(field(), Qt::LeftButton, {}, {20, 10}); }

    QWidget window_;
    SearchBar *bar_;
    Recorder recorder_;
};

} // namespace

TEST_F(SearchBarTest, AClickTakesTheKeyboardOnlyWhenTheDelegateAgrees)
{
    // Refusal comes first, so the bar is still without the keyboard when the second pass asks.
    // Resetting the count makes each pass ask exactly once.
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        recorder_.allowEditing = allow;
        recorder_.asked = 0;
        click();
        EXPECT_EQ(recorder_.asked, 1);
        EXPECT_EQ(bar_->isFirstResponder(), allow);
    }
    // A click in a field that has the keyboard asks nothing.
    click();
    // The count left from the allowed pass stays at 1.
    EXPECT_EQ(recorder_.asked, 1);

    bar_->resignFirstResponder();
    EXPECT_FALSE(bar_->isFirstResponder());
}

TEST_F(SearchBarTest, UserEditsAreToldAndProgrammaticTextIsNot)
{
    bar_->setPlaceholder("搜索");
    click();
    QTest::keyClicks(field(), "ky");
    QTest::keyClick(field(), Qt::Key_Backspace);
    // Each typed key and the Backspace report the whole text after the edit.
    EXPECT_EQ(recorder_.changes, (std::vector<QString>{"k", "ky", "k"}));

    bar_->setText("京都");
    EXPECT_EQ(bar_->text(), "京都");
    // setText reports nothing, so the three user edits remain the only changes, and the
    // placeholder survives.
    EXPECT_EQ(recorder_.changes.size(), 3u);
    EXPECT_EQ(field()->placeholderText(), "搜索");
}

TEST_F(SearchBarTest, ReturnSearchesOnlyWhileTheFieldHoldsText)
{
    click();
    QTest::keyClick(field(), Qt::Key_Return);
    // Return on an empty field starts no search.
    EXPECT_TRUE(recorder_.searches.empty());

    QTest::keyClicks(field(), "kyoto");
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(recorder_.searches, (std::vector<QString>{"kyoto"}));
}

TEST_F(SearchBarTest, TheClearButtonShowsWithTextAndClearingIsAnEdit)
{
    auto *clear = field()->findChild<QAction *>("searchClear");
    ASSERT_NE(clear, nullptr);
    // The clear action is hidden while the field is empty, though its icon is already set.
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(clear->icon().isNull());

    click();
    QTest::keyClicks(field(), "ky");
    EXPECT_TRUE(clear->isVisible());
    clear->trigger();
    EXPECT_EQ(bar_->text(), "");
    EXPECT_FALSE(clear->isVisible());
    // Clearing reports an empty text, just as a typed edit does.
    EXPECT_EQ(recorder_.changes, (std::vector<QString>{"k", "ky", ""}));

    bar_->setText("京都");
    // Text set in code also shows the button, even though setText reports no change.
    EXPECT_TRUE(clear->isVisible());
}
