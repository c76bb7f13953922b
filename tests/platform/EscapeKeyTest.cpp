/*
 * Checks that Escape closes only the topmost open overlay, in the same way its own close means
 * would, and reaches the focused field only when no overlay is open. The overlays are a popover,
 * an alert or a form registered with a close button. The fixture is itself the popover and alert
 * delegate, so each close leaves an entry in log_. This lets a test read both which overlay closed
 * and in what order. Field records every key it is given, so a test can prove Escape never reached
 * it while an overlay took the key.
 */
#include "platform/ui/EscapeKey.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Popover.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::ui::AlertView;
using platform::ui::Control;
using platform::ui::EscapeKey;
using platform::ui::Popover;
using platform::ui::View;
using platform::ui::Window;

namespace {

// A line edit that notes the keys it is given.
class Field : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Recorded before the base class handles the key, so a key counts even when the line edit
    // ignores it.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        keys << event->key();
        QLineEdit::keyPressEvent(event);
    }
};

// One overlay of each kind on a window, each noting in log how it was closed.
class EscapeKeyTest : public ::testing::Test,
                      public platform::ui::PopoverDelegate,
                      public platform::ui::AlertViewDelegate {
protected:
    EscapeKeyTest()
    {
        // The window is made key and visible before the field is focused, so a key clicked on the
        // window's handle reaches the field.
        window_.makeKeyAndVisible();
        field_ = new Field(&window_);
        field_->setGeometry(10, 10, 200, 30);
        field_->show();
        field_->setFocus();
    }

    // Escape as typed: the window hands it to its focused widget.
    void pressEscape() { QTest::keyClick(window_.windowHandle(), Qt::Key_Escape); }

    void popoverControllerDidDismissPopover(Popover *) override { log_.push_back("popover"); }
    // The cancel button comes back as index 0; the "other" button would be a different index.
    void clickedButtonAtIndex(AlertView *, int index) override { log_.push_back("alert " + std::to_string(index)); }

    Popover *openPopover()
    {
        auto *popover = new Popover(new platform::ui::ViewController, &window_);
        popover->setDelegate(this);
        popover->presentPopoverFromRect({0, 0, 40, 30}, field_, platform::ui::PopoverArrowDirection::Up, false);
        return popover;
    }
    // An empty cancel title gives an alert with no cancel button, which Escape must leave open.
    void openAlert(const QString &cancel) { (new AlertView("title", "message", this, cancel, {"other"}))->show(); }
    // A form with its own close button, which takes the form away when tapped.
    QWidget *openForm()
    {
        auto *form = new QWidget;
        form->setGeometry(100, 100, 400, 400);
        auto *close = new Control(form);
        close->setGeometry(10, 10, 40, 40);
        // The form is the connection's context, so the connection goes with the form. The log
        // entry is written before the form is removed.
        QObject::connect(close, &Control::tapped, form, [this, form] {
            log_.push_back("form");
            View::removeFromSuperview(form);
        });
        // Ties Escape to this control, so Escape closes the form only by way of its close button.
        EscapeKey::setCloseButton(form, close);
        window_.addSubview(form);
        return form;
    }

    Window window_;
    Field *field_;
    std::vector<std::string> log_;
};

TEST_F(EscapeKeyTest, EscapeClosesEachKindOfOverlayAsItsCloseButtonWould)
{
    const struct {
        const char *overlay;
        std::function<void()> open;
        std::vector<std::string> closed;
    } cases[] = {
        {"popover (a press outside)", [this] { openPopover(); }, {"popover"}},
        {"alert (its cancel button)", [this] { openAlert("cancel"); }, {"alert 0"}},
        {"form (its close button)", [this] { openForm(); }, {"form"}},
    };
    // log_ is cleared per case, but overlays are not reset between cases, so each case must leave
    // nothing open for the next to be topmost.
    for (const auto &c : cases) {
        log_.clear();
        c.open();
        pressEscape();
        EXPECT_EQ(log_, c.closed) << c.overlay;
        EXPECT_EQ(EscapeKey::topmost(&window_), nullptr) << c.overlay << " is still open";
        EXPECT_TRUE(field_->keys.isEmpty()) << c.overlay;
    }
}

TEST_F(EscapeKeyTest, OnlyTheTopmostOverlayClosesAndNothingHappensWhenNoneIsOpen)
{
    Popover *popover = openPopover();
    QWidget *form = openForm();
    openAlert("cancel");
    // Raising puts the form on top of the alert added after it.
    form->raise();

    pressEscape();
    // A single Escape closes only the raised form; the alert and popover beneath it are untouched.
    EXPECT_EQ(log_, std::vector<std::string>{"form"});
    pressEscape();
    pressEscape();
    // Topmost first: after the form, the alert added last goes, then the popover added first.
    EXPECT_EQ(log_, (std::vector<std::string>{"form", "alert 0", "popover"}));
    EXPECT_FALSE(popover->isPopoverVisible());

    EXPECT_TRUE(field_->keys.isEmpty());

    // With nothing open, Escape reaches the focused field as it always did.
    pressEscape();
    EXPECT_EQ(log_.size(), 3u);
    EXPECT_EQ(field_->keys, QList<int>{Qt::Key_Escape});
}

TEST_F(EscapeKeyTest, AnAlertWithoutACancelButtonStaysAndKeepsEscapeFromWhatItCovers)
{
    // The popover lies under the alert. Its staying open shows the alert takes Escape even though
    // it cannot act on it.
    openPopover();
    openAlert("");
    pressEscape();
    EXPECT_TRUE(log_.empty());
    EXPECT_NE(window_.findChild<QWidget *>("alertView"), nullptr);
    EXPECT_NE(window_.findChild<QWidget *>("popover"), nullptr);
    EXPECT_TRUE(field_->keys.isEmpty());
}

TEST_F(EscapeKeyTest, AHiddenOrDisabledCloseButtonLeavesItsFormOpen)
{
    QWidget *form = openForm();
    auto *close = form->findChild<Control *>();
    // Each block is undone before the next one, so exactly one condition holds at each press; the
    // last press, with neither, must close the form.
    for (const auto &block : std::vector<std::function<void(bool)>>{[close](bool on) { close->setHidden(on); },
                                                                    [close](bool on) { close->setDisabled(on); }}) {
        block(true);
        pressEscape();
        EXPECT_TRUE(log_.empty());
        block(false);
    }
    pressEscape();
    EXPECT_EQ(log_, std::vector<std::string>{"form"});
}

} // namespace
