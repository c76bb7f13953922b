/*
 * Checks that a TextView draws its placeholder in TextView::kPlaceholderGrey while it is empty,
 * over both a white and a red host background. It also checks that typed keys hide the placeholder
 * and that clearing the text shows it again.
 */
#include "platform/ui/TextView.h"
#include "platform/ui/Fonts.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::TextView;

namespace {

// How many pixels of a colour a widget shows.
int pixelsOf(QWidget &widget, const QColor &color)
{
    // Colours are compared exactly, so antialiased edges that blend with the background count as
    // neither colour; this is why the placeholder check asks only for more than 20 pixels.
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

} // namespace

TEST(TextViewTest, ThePlaceholderShowsInGreyOverWhatLiesBehindUntilSomethingIsTyped)
{
    for (const QColor behind : {QColor(Qt::white), QColor(200, 40, 40)}) {
        SCOPED_TRACE(behind.name().toStdString());
        QWidget host;
        host.setAutoFillBackground(true);
        host.setPalette(QPalette(behind));
        host.resize(600, 120);
        auto *text = new TextView(&host);
        text->setGeometry(0, 0, 600, 120);
        // Large enough for glyph stems of the pure colour.
        text->setFont(platform::ui::Fonts::systemFont(40));
        text->setTextColor(Qt::black);
        text->setPlaceholderText(QString::fromUtf8("这本途笺怎么样？给我们个评价吧..."));
        host.show();
        text->setFocus();

        EXPECT_GT(pixelsOf(host, TextView::kPlaceholderGrey), 20);
        // Half of the 600 x 120 = 72000 pixels is 36000, and at least that many must keep the
        // host's colour, so the text view paints no opaque fill over it.
        EXPECT_GT(pixelsOf(host, behind), 600 * 120 / 2); // the background stays clear

        QTest::keyClicks(text, "ok");
        EXPECT_EQ(pixelsOf(host, TextView::kPlaceholderGrey), 0);
        EXPECT_GT(pixelsOf(host, Qt::black), 0);

        // Clearing through setText, and not with keys, must also bring the placeholder back.
        text->setText(QString());
        EXPECT_GT(pixelsOf(host, TextView::kPlaceholderGrey), 20);
    }
}
