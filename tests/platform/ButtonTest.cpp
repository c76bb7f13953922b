/*
 * Checks a Qt button widget and the stretchable image view it draws with by rendering each widget
 * through grab() and comparing pixel colours, either at chosen points or anywhere in the picture.
 * The three helpers in the anonymous namespace serve every test: filled makes a one-colour pixmap,
 * colourAt reads one rendered pixel, and shows scans the whole rendering for an exact colour. The
 * button tests drive its state with QTest mouse events, setSelected and setEnabled. They then
 * check state(), the image or title colour drawn, and how often tapped fired.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using platform::ui::Button;
using platform::ui::StretchableImage;

namespace {

// A fresh QPixmap's pixels are undefined until painted, so the fill is what makes every pixel the
// given colour.
QPixmap filled(QSize size, QColor color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

QColor colourAt(QWidget &view, QPoint at)
{
    // Renders anew on each call, so a read after a state change sees the new paint; at must lie
    // inside the widget, or pixelColor gives an invalid colour that equals none of the expected
    // ones.
    return view.grab().toImage().pixelColor(at);
}

bool shows(QWidget &view, QColor colour)
{
    // Only an exact match counts, so blended edge pixels never satisfy it; flat fills and solid
    // glyphs are what the checks rely on. A miss scans every pixel, 4800 of them for a 120 x 40
    // button.
    const QImage image = view.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

TEST(StretchableImageTest, CornersKeepTheirSizeWhileTheMiddleStretches)
{
    // 30 x 30: a red 10-point frame round a blue middle.
    QPixmap picture = filled({30, 30}, Qt::red);
    // The blue square covers 10 to 19 on both axes, exactly the middle left inside 10-point insets
    // on every side.
    QPainter(&picture).fillRect(10, 10, 10, 10, Qt::blue);
    platform::ui::ImageView view(StretchableImage(picture, {10, 10, 10, 10}));
    // With corners fixed at 10 x 10, a 200 x 100 view puts the middle at 10 to 189 across and 10
    // to 89 down, and the probes fall in a corner, the stretched top edge and the stretched
    // middle.
    view.resize(200, 100);

    EXPECT_EQ(colourAt(view, {5, 5}), QColor(Qt::red));
    EXPECT_EQ(colourAt(view, {100, 5}), QColor(Qt::red));
    EXPECT_EQ(colourAt(view, {12, 50}), QColor(Qt::blue));
    // 187 and 87 lie 3 points inside the middle's far edges at 190 and 90, so blue there shows the
    // middle stretched by 170 and 70 while the corner beyond stays red.
    EXPECT_EQ(colourAt(view, {187, 87}), QColor(Qt::blue));
    EXPECT_EQ(colourAt(view, {195, 95}), QColor(Qt::red));
    // The image view lets mouse events through to whatever lies beneath it.
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(ButtonTest, ShowsTheImageOfItsStateAndTheNormalOneForAStateWithout)
{
    Button button;
    button.resize(40, 40);
    button.setImage(filled({10, 10}, Qt::green));
    // Only normal and highlighted images are set; selected has none and must fall back to the
    // normal green.
    button.setImage(filled({10, 10}, Qt::black), Button::State::Highlighted);
    // The white background fills the button where the 10 x 10 image does not reach, such as (2,
    // 2).
    button.setBackgroundImage(StretchableImage(filled({4, 4}, Qt::white)));
    button.show();
    int taps = 0;
    QObject::connect(&button, &Button::tapped, [&] { ++taps; });

    EXPECT_EQ(colourAt(button, {20, 20}), QColor(Qt::green));
    EXPECT_EQ(colourAt(button, {2, 2}), QColor(Qt::white));
    // A press alone highlights without tapping, because the default trigger acts on release
    // inside.
    QTest::mousePress(&button, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(button.state(), Button::State::Highlighted);
    EXPECT_EQ(colourAt(button, {20, 20}), QColor(Qt::black));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(taps, 1);

    // Selected has no image of its own, so green is expected after selecting.
    button.setSelected(true);
    EXPECT_EQ(button.state(), Button::State::Selected);
    EXPECT_EQ(colourAt(button, {20, 20}), QColor(Qt::green));
}

TEST(ButtonTest, ADisabledButtonShowsItsDisabledImageAndTakesNoTaps)
{
    Button button;
    button.resize(40, 40);
    button.setImage(filled({10, 10}, Qt::green));
    button.setImage(filled({10, 10}, Qt::gray), Button::State::Disabled);
    button.show();
    int taps = 0;
    QObject::connect(&button, &Button::tapped, [&] { ++taps; });
    // Disabling after the images are set switches both the state and the drawn image.
    button.setEnabled(false);
    EXPECT_EQ(button.state(), Button::State::Disabled);
    EXPECT_EQ(colourAt(button, {20, 20}), QColor(Qt::gray));
    // mouseClick sends a press and a release inside the button, yet a disabled button counts
    // neither.
    QTest::mouseClick(&button, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(taps, 0);
}

TEST(ButtonTest, ActsOnReleaseInsideOrOnTouchDown)
{
    Button button;
    button.resize(40, 40);
    button.show();
    int taps = 0;
    QObject::connect(&button, &Button::tapped, [&] { ++taps; });
    QTest::mousePress(&button, Qt::LeftButton, {}, {20, 20});
    // (60, 60) lies outside the 40 x 40 button, so releasing there cancels the tap.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {60, 60});
    EXPECT_EQ(taps, 0) << "released outside";

    // With TouchDown the press itself taps, and the release that follows adds no second tap.
    button.setTrigger(Button::Trigger::TouchDown);
    QTest::mousePress(&button, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(taps, 1);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(taps, 1);
}

TEST(ButtonTest, DrawsItsTitleWithItsShadow)
{
    Button button;
    button.resize(120, 40);
    // Solid block glyphs give large areas of the exact title colour for shows to find.
    button.setTitle(QStringLiteral("■■■■"));
    button.setTitleColor(Qt::red);
    button.setTitleShadowColor(Qt::blue);
    // A 3-point downward offset moves the blue shadow partly out from under the red glyphs, so
    // both colours stay visible.
    button.setTitleShadowOffset({0, 3});
    EXPECT_TRUE(shows(button, Qt::red));
    EXPECT_TRUE(shows(button, Qt::blue));
}

TEST(ButtonTest, DrawsItsTitleInTheColourOfItsStateAndTheNormalOneForAStateWithout)
{
    Button button;
    button.resize(120, 40);
    button.setTitle(QStringLiteral("■■■■"));
    button.setTitleColor(Qt::red);
    button.setTitleColor(Qt::black, Button::State::Highlighted);
    button.setTitleColor(Qt::green, Button::State::Disabled);
    button.show();
    const auto press = [&] { QTest::mousePress(&button, Qt::LeftButton, {}, {60, 20}); };
    const auto release = [&] { QTest::mouseRelease(&button, Qt::LeftButton, {}, {60, 20}); };
    struct Step {
        const char *what;
        std::function<void()> act;
        QColor title;
    };
    // Steps run in order, each starting from the state the one before left, so selected-and-held
    // is a press on an already selected button.
    const Step steps[] = {
        {"normal", [] {}, Qt::red},
        {"pressed and held", press, Qt::black},
        {"released", release, Qt::red},
        {"selected, with no colour of its own", [&] { button.setSelected(true); }, Qt::red},
        {"selected and held", press, Qt::black},
        {"released again", release, Qt::red},
        {"disabled", [&] { button.setEnabled(false); }, Qt::green},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_TRUE(shows(button, step.title));
        // Every other title colour must be absent, which shows exactly one state's colour is drawn
        // at a time.
        for (QColor other : {QColor(Qt::red), QColor(Qt::black), QColor(Qt::green)})
            if (other != step.title)
                EXPECT_FALSE(shows(button, other));
    }
}
