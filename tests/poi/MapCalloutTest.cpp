/*
 * Checks the map callout: CalloutLayout::make turns a title, a subtitle and whether there is a
 * right arrow into tile, button, arrow and text frames, and MyCallOutAnnotationView builds widgets
 * from that layout, reports presses to its delegate and shades a pressed button. TextMeasure is
 * replaced for every test by a fake that measures one point per character in the large font and
 * half a point in the 13-pixel font, so every width in the cases is exact. Clock runs manually
 * where the timing of the shading matters.
 */
#include "platform/foundation/Clock.h"
#include "platform/ui/PressCancelEvent.h"
#include "platform/ui/TextMeasure.h"
#include "poi/CalloutButton.h"
#include "poi/CalloutLayout.h"
#include "poi/MyCallOutAnnotationView.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::ui::TextMeasure;

namespace {

// Every character is one point wide in the large font and half a point in
// the small one, so a name of n characters needs n + 26 points.
class MapCallout : public ::testing::Test {
protected:
    void SetUp() override
    {
        TextMeasure::setFunction(
            [](const QString &text, const QFont &font, double, platform::ui::LineBreakMode, double heightLimit, int) {
                // The height returned is the limit asked for, so only widths vary between cases.
                return QSizeF(text.size() * (font.pixelSize() == 13 ? 0.5 : 1.0), heightLimit);
            });
    }
    // Restores the default measure so other suites are unaffected.
    void TearDown() override { TextMeasure::setFunction({}); }

    // A press where a finger would land: on the deepest view there that takes presses.
    static void tap(QWidget *root, QPoint at)
    {
        QWidget *target = root->childAt(at);
        // childAt gives null when the point is on root itself, and the press then goes to root.
        target = target ? target : root;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(root, at));
    }
    // For example, name(72) is 46 characters long.
    static QString name(int points) { return QString(points - 26, QLatin1Char('x')); }
};

struct Presses : MYCalloutPopViewDelegate {
    // Records type, title, latitude and poi id; the subtitle and longitude are ignored.
    void popViewDidSelectedWithType(const QString &type, const QString &title, const QString &, float lat, float,
                                    qint32 poiId) override
    {
        heard << QStringLiteral("%1 %2 %3 %4").arg(type, title).arg(lat).arg(poiId);
    }
    QStringList heard;
};

TEST_F(MapCallout, TheLongerNameChoosesThreeFiveOrSevenTiles)
{
    struct Case {
        int titleWidth;
        int subtitleWidth;
        int tiles;
        double positionX;
        QRectF details;
    };
    // A width of 71 keeps three tiles and 72 takes five; the subtitle counts as well, since 143
    // with a short title gives five; 144 and over give seven.
    const Case cases[] = {
        {71, 50, 3, 152, {142, 0, 72, 63}}, {72, 50, 5, 116, {106, 0, 144, 58}}, {40, 143, 5, 116, {106, 0, 144, 58}},
        {144, 0, 7, 80, {70, 0, 216, 58}},  {600, 0, 7, 80, {70, 0, 216, 58}},
    };
    for (const Case &c : cases) {
        // The subtitle is measured in the small font: twice the characters for the same width.
        const QString subtitle = c.subtitleWidth ? QString(2 * (c.subtitleWidth - 26), QLatin1Char('y')) : QString();
        const CalloutLayout layout = CalloutLayout::make(name(c.titleWidth), subtitle, true);
        SCOPED_TRACE(c.titleWidth);
        EXPECT_EQ(layout.tileCount, c.tiles);
        ASSERT_EQ(layout.tiles.size(), c.tiles);
        // Tiles are 36 wide and centred in 320 points: 3 tiles start at 106, 5 at 70 and 7 at 34,
        // so the middle tile always lands at 142 and positionX is left plus 46.
        const double left = (320 - 36 * c.tiles) / 2.0;
        EXPECT_EQ(layout.tiles.first(), QRectF(left - 1, 0, 36, 63)) << "the route tile is a point further left";
        EXPECT_EQ(layout.tiles.at(layout.middleTile()), QRectF(142, 0, 36, 63));
        EXPECT_EQ(layout.tiles.last(), QRectF(left + 36 * (c.tiles - 1), 0, 36, 63));
        EXPECT_EQ(layout.routeButton, QRectF(left - 1, 0, 36, 58));
        EXPECT_EQ(layout.detailsButton, c.details);
        EXPECT_EQ(layout.positionX, c.positionX);
        // The arrow sits 16 points into the last tile and 21 down.
        EXPECT_EQ(layout.arrow, QRectF(left + 36 * (c.tiles - 1) + 16, 21, 16, 16));
    }
}

TEST_F(MapCallout, NameLinesDependOnWhichNamesThereAreAndStopAt200Or206)
{
    struct Case {
        QString title;
        QString subtitle;
        bool arrow;
        QList<QRectF> frames;
        QList<double> sizes;
    };
    // 68 characters at half a point measure 34, and the frame comes out 60 wide, as it does for
    // name(60).
    const QString subtitle60 = QString(2 * 34, QLatin1Char('y'));
    // Widths cap at 200 with an arrow and at 206 without; a lone title sits at y 22, a lone
    // subtitle moves to the title line at y 21 in the 17-point size, and with no names one empty
    // frame remains.
    const Case cases[] = {
        {name(50), subtitle60, true, {{152, 12, 50, 25}, {152, 35, 60, 20}}, {17, 13}},
        {name(400), subtitle60, true, {{80, 12, 200, 25}, {80, 35, 60, 20}}, {17, 13}},
        {name(400), QString(2 * 274, QLatin1Char('y')), false, {{80, 12, 206, 25}, {80, 35, 206, 20}}, {17, 13}},
        {name(199), {}, false, {{80, 22, 199, 25}}, {17}},
        {name(60), {}, true, {{152, 22, 60, 25}}, {17}},
        {{}, name(60), true, {{152, 21, 60, 25}}, {17}},
        {{}, {}, true, {{152, 22, 0, 25}}, {17}},
    };
    for (const Case &c : cases) {
        const CalloutLayout layout = CalloutLayout::make(c.title, c.subtitle, c.arrow);
        SCOPED_TRACE(c.title.size());
        ASSERT_EQ(layout.texts.size(), c.frames.size());
        for (int i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(layout.texts.at(i).frame, c.frames.at(i)) << i;
            EXPECT_EQ(layout.texts.at(i).fontSize, c.sizes.at(i)) << i;
        }
        // The first text is the subtitle only when there is no title.
        EXPECT_EQ(layout.texts.first().text, c.title.isEmpty() && !c.subtitle.isEmpty() ? c.subtitle : c.title);
    }
}

TEST_F(MapCallout, TheViewBuildsItsLayoutWhenShownAndReportsItsParts)
{
    for (const bool fromPoiPanel : {false, true}) {
        QWidget map;
        map.resize(600, 300);
        Presses presses;
        auto *callout = new MyCallOutAnnotationView(nullptr, QStringLiteral("CalloutView"));
        callout->setParent(&map);
        callout->setTitle(name(100));
        callout->setSubtitle(QStringLiteral("Eiffel Tower"));
        callout->setLat(48.5f);
        callout->setPoiId(7);
        callout->setHasRightArrow(!fromPoiPanel);
        callout->setIsRightButtonEnabled(fromPoiPanel);
        callout->setDelegate(&presses);
        map.show();
        SCOPED_TRACE(fromPoiPanel);

        // name(100) falls between 72 and 143, so there are five tiles and the title frame starts
        // at x 116.
        EXPECT_EQ(callout->contentView()->findChildren<QWidget *>(QStringLiteral("calloutTile")).size(), 5);
        EXPECT_EQ(callout->contentView()->findChild<QLabel *>(QStringLiteral("calloutTitleLabel"))->geometry(),
                  QRect(116, 12, 100, 25));
        EXPECT_EQ(callout->contentView()->findChild<QLabel *>(QStringLiteral("calloutRouteLabel"))->text(),
                  QStringLiteral("路线"));
        EXPECT_EQ(callout->contentView()->findChild<QWidget *>(QStringLiteral("calloutArrow")) != nullptr,
                  !fromPoiPanel);
        // Opened from the poi panel, the details button gets the clear shading flag; otherwise it
        // has no flag.
        EXPECT_EQ(callout->readPoiDetailInfoButton()->colorFlag(), fromPoiPanel ? CalloutButton::kClearShading : 0);

        // The names lie over the buttons but let the presses through.
        tap(callout->contentView(), {130, 24});
        // The tap at 130 lands on the title label over the details button, which spans 106 to 250,
        // and the tap at 80 on the route button, 69 to 105; from the poi panel only the route
        // press is heard.
        tap(callout->contentView(), {80, 24});
        const QString route = QStringLiteral("systemmap %1 48.5 7").arg(name(100));
        const QString details = QStringLiteral("poidetailinfo %1 48.5 7").arg(name(100));
        const QStringList expected = fromPoiPanel ? QStringList{route} : QStringList{details, route};
        EXPECT_EQ(presses.heard, expected);
    }
}

TEST_F(MapCallout, ThePressedShadingGoesATenthOfASecondAfterTheReleaseOrCancellation)
{
    Clock::useManual(0);
    QWidget map;
    map.resize(600, 300);
    auto *callout = new MyCallOutAnnotationView(nullptr, QStringLiteral("CalloutView"));
    callout->setParent(&map);
    callout->setTitle(QStringLiteral("塔"));
    callout->setHasRightArrow(true);
    map.show();
    const std::pair<CalloutButton *, bool> presses[] = {{callout->turnToSystemMapButton(), false},
                                                        {callout->readPoiDetailInfoButton(), false},
                                                        {callout->turnToSystemMapButton(), true}};
    for (const auto &[button, cancelled] : presses) {
        QTest::mousePress(button, Qt::LeftButton, {}, {10, 10});
        // Held in a QPointer so the last check can see the shading deleted.
        QPointer<QWidget> shading = button->frontView();
        ASSERT_NE(shading, nullptr);
        EXPECT_EQ(shading->geometry(), button->geometry());
        EXPECT_EQ(shading->palette().color(QPalette::Window), QColor::fromRgbF(0, 0, 0, 0.3));
        const QList<QWidget *> layers = callout->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // Index 1 among contentView's direct children puts the shading just above the first child,
        // the background.
        EXPECT_EQ(layers.indexOf(shading), 1) << "just above the background";
        if (cancelled) {
            platform::ui::PressCancelEvent cancel;
            QCoreApplication::sendEvent(button, &cancel);
        } else {
            QTest::mouseRelease(button, Qt::LeftButton, {}, {10, 10});
        }
        // 99 ms after the release or cancellation the shading still shows; one more millisecond
        // removes it or takes it off its parent.
        Clock::advance(99);
        EXPECT_TRUE(shading && shading->isVisible());
        Clock::advance(1);
        EXPECT_TRUE(!shading || !shading->parentWidget());
    }
}

} // namespace
