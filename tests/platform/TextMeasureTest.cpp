/*
 * Checks TextMeasure::sizeWithFont, the size wrapped text needs for a width, a break mode, a
 * height limit and an optional line cap, against what labels made by Label::addWrapped actually
 * draw. Drawings are compared by grabbing a white host widget and finding the lowest dark row with
 * inkBottom. TextMeasure::setFunction replaces the measuring for all callers until it is given an
 * empty function, which TearDown does after every test. TextBound::shown, which cuts outside text
 * to a weighted number of characters and adds an ending mark, is checked alone and as measuring
 * and labels use it.
 */
#include "platform/ui/TextMeasure.h"
#include "platform/foundation/TextBound.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerEffect.h"
#include "platform/ui/WrappingLabel.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using platform::foundation::TextBound;
using platform::ui::Fonts;
using platform::ui::Label;
using platform::ui::LineBreakMode;
using platform::ui::TextMeasure;

namespace {

class TextMeasureTest : public ::testing::Test {
protected:
    // An empty function restores the built-in measuring; doing it in TearDown keeps an injected
    // function from reaching later tests when an ASSERT ends a test early.
    void TearDown() override { TextMeasure::setFunction({}); }

    // The default limit of 1000 is a height that kLongChinese reaches at a width of 500.
    static QSizeF measure(const QString &text, const QFont &font, double width, LineBreakMode mode, double limit = 1000)
    {
        return TextMeasure::sizeWithFont(text, font, width, mode, limit);
    }
};

// The lowest pixel row with ink of a text drawn dark on white; -1 when blank.
int inkBottom(const QImage &image)
{
    // The scan runs from the bottom row upwards, so the first pixel with a gray value below 200
    // marks the lowest inked row; paler anti-aliased edges do not count.
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                return y;
    return -1;
}

// Repeated 80 times, the text needs more than 1000 in height at a width of 500, as the "at the row
// limit" case expects.
const QString kLongChinese =
    QString::fromUtf8("上海的弄堂，小吃和外滩的夜景。每一条路都有故事，每一家店都有味道！").repeated(80);

} // namespace

TEST_F(TextMeasureTest, ALabelOfTheMeasuredHeightShowsTheWholeTextAndNoSpareLine)
{
    const QString latin = QStringLiteral("Lanes, noodle shops and the riverside at night: "
                                         "an unbreakablewordlongerthanthelabeliswide and more words after it");
    const QString chinese = QString::fromUtf8("上海的弄堂，小吃和外滩的夜景。每一条路都有故事，每一家店都有味道！"
                                              "（附：地铁2号线）");
    const QString lines = QString::fromUtf8("第一行\n\n  after an empty line,\twith a tab");
    const struct {
        const char *name;
        QString text;
        QFont font;
        double width;
    } texts[] = {
        {"latin, narrow", latin, Fonts::systemFont(15), 130},
        {"latin, wide", latin.repeated(6), Fonts::fontWithName("ArialMT", 14), 590},
        {"chinese with punctuation", chinese.repeated(3), Fonts::systemFont(14), 500},
        {"chinese, narrow", chinese, Fonts::fontWithName("ArialMT", 14), 97},
        {"line breaks", lines, Fonts::systemFont(15), 500},
        // Two lines by word, three by character.
        {"a word wider than the line", QStringLiteral("mm ") + QString(12, 'm'), Fonts::systemFont(14),
         6 * QFontMetricsF(Fonts::systemFont(14)).horizontalAdvance('m') + 1},
    };
    for (const auto &t : texts)
        for (const LineBreakMode mode : {LineBreakMode::ByWordWrapping, LineBreakMode::ByCharWrapping}) {
            SCOPED_TRACE(std::string(t.name)
                         + (mode == LineBreakMode::ByCharWrapping ? ", by character" : ", by word"));
            const QSizeF size = measure(t.text, t.font, t.width, mode);
            // Measured heights are whole numbers, as the next test checks, so the int conversion
            // loses nothing.
            const int height = int(size.height());
            ASSERT_GT(height, 0);

            QWidget host;
            host.setAutoFillBackground(true);
            host.setPalette(QPalette(Qt::white));
            // The label is 300 rows taller than measured, so any text the measure missed would
            // show as ink below the measured height.
            host.resize(int(t.width), height + 300);
            auto *tall = Label::addWrapped(&host, "tall", {0, 0, int(t.width), height + 300}, t.font, Qt::black, mode);
            tall->setText(t.text);
            const QImage drawn = host.grab().toImage();
            const int bottom = inkBottom(drawn);
            // Ink above the measured height shows nothing was measured short; ink within the last
            // line's spacing shows there is no spare empty line.
            EXPECT_LT(bottom, height);
            EXPECT_GT(bottom, height - QFontMetricsF(t.font).lineSpacing());

            // Cut to the measured height it draws the same.
            tall->resize(int(t.width), height);
            // Only the top band, as tall as the measured height, is compared, since the uncut
            // drawing has 300 blank rows below it.
            EXPECT_EQ(host.grab(QRect(0, 0, int(t.width), height)).toImage(), drawn.copy(0, 0, int(t.width), height));
        }
}

TEST_F(TextMeasureTest, WrapsByWordOrByCharacterWithinTheLimit)
{
    const QFont font = Fonts::systemFont(14);
    // Dividing a height by this spacing turns it into a number of lines.
    const double line = QFontMetricsF(font).lineSpacing();
    // Room for six m: "mm mmm" and two rows of six by character.
    const QString words = QStringLiteral("mm ") + QString(12, 'm');
    // The extra point lets exactly six m fit on a row, so the 15 characters of words make three
    // rows by character: "mm mmm", then six m, then three.
    const double width = 6 * QFontMetricsF(font).horizontalAdvance('m') + 1;
    struct Case {
        const char *name;
        QString text;
        double width;
        LineBreakMode mode;
        double limit;
        double lines; // of the font's line spacing; -1: the limit
        // 0 means no cap, as the "at the row limit" case shows by reaching the height limit
        // without one.
        int lineLimit = 0;
    };
    const Case cases[] = {
        {"empty, by word", QString(), 500, LineBreakMode::ByWordWrapping, 1000, 0},
        {"empty, by character", QString(), 500, LineBreakMode::ByCharWrapping, 1000, 0},
        {"one line", QStringLiteral("short"), 500, LineBreakMode::ByWordWrapping, 1000, 1},
        // A word wider than the line keeps to its own line by word, and is
        // cut anywhere by character.
        {"a long word, by word", words, width, LineBreakMode::ByWordWrapping, 1000, 2},
        {"a long word, by character", words, width, LineBreakMode::ByCharWrapping, 1000, 3},
        {"at the row limit", kLongChinese, 500, LineBreakMode::ByWordWrapping, 1000, -1},
        {"at a small limit", kLongChinese, 500, LineBreakMode::ByCharWrapping, 60, -1},
        {"at a line cap", QStringLiteral("a\nb\nc\nd"), 500, LineBreakMode::ByWordWrapping, 1000, 3, 3},
        {"under a line cap", QStringLiteral("a\nb"), 500, LineBreakMode::ByWordWrapping, 1000, 2, 3},
        {"a cap past the limit", kLongChinese, 500, LineBreakMode::ByWordWrapping, 60, -1, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF size = TextMeasure::sizeWithFont(c.text, font, c.width, c.mode, c.limit, c.lineLimit);
        // A negative line count means the height must equal the limit exactly, not a whole number
        // of lines.
        if (c.lines < 0)
            EXPECT_EQ(size.height(), c.limit);
        else
            EXPECT_EQ(std::round(size.height() / line), c.lines);
        EXPECT_EQ(size.height(), std::ceil(size.height()));
        EXPECT_LE(size.width(), c.width) << "a word past the width is cut where drawn";
        // Empty text takes no width as well as no lines.
        if (c.lines == 0)
            EXPECT_EQ(size.width(), 0);
    }
}

TEST_F(TextMeasureTest, AnInjectedFunctionMeasuresEverythingUntilItIsTakenOut)
{
    struct Call {
        QString text;
        QString family;
        double width;
        LineBreakMode mode;
        double limit;
    };
    std::vector<Call> calls;
    // The last argument is the line cap, which this function ignores.
    TextMeasure::setFunction(
        [&](const QString &text, const QFont &font, double width, LineBreakMode mode, double limit, int) {
            calls.push_back({text, font.family(), width, mode, limit});
            return QSizeF(7, 42);
        });
    // Even empty text reaches the injected function, and its result replaces the built-in 0 by 0.
    EXPECT_EQ(measure(QString(), Fonts::systemFont(14), 500, LineBreakMode::ByCharWrapping, 60), QSizeF(7, 42));
    EXPECT_EQ(measure(QStringLiteral("x"), Fonts::fontWithName("ArialMT", 14), 590, LineBreakMode::ByWordWrapping),
              QSizeF(7, 42));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].limit, 60);
    EXPECT_EQ(calls[0].mode, LineBreakMode::ByCharWrapping);
    EXPECT_EQ(calls[1].text, QStringLiteral("x"));
    // The expected family is what the requested name resolves to among the fonts the tests run
    // with.
    EXPECT_EQ(calls[1].family, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(calls[1].width, 590);
    EXPECT_EQ(calls[1].mode, LineBreakMode::ByWordWrapping);

    TextMeasure::setFunction({});
    // With the function removed, empty text measures 0 by 0 again, the long text stops at the
    // limit of 1000, and the old function is not called.
    EXPECT_EQ(measure(QString(), Fonts::systemFont(14), 500, LineBreakMode::ByWordWrapping), QSizeF(0, 0));
    EXPECT_EQ(measure(kLongChinese, Fonts::systemFont(14), 500, LineBreakMode::ByWordWrapping).height(), 1000);
    EXPECT_EQ(calls.size(), 2u);
}

namespace {

TEST_F(TextMeasureTest, AWrappingLabelLaysItsLinesOutAgainWhenTextFontOrWidthChange)
{
    QWidget host;
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(Qt::white));
    host.resize(400, 600);
    QLabel *label = Label::addWrapped(&host, "label", {0, 0, 400, 600}, Fonts::systemFont(14), Qt::black,
                                      LineBreakMode::ByWordWrapping);
    // Each call grabs the host afresh, so it sees the label after the latest change.
    const auto bottom = [&] { return inkBottom(host.grab().toImage()); };
    const QString text = QString::fromUtf8("每一条路都有故事，每一家店都有味道！").repeated(4);
    label->setText(text);
    const int oneText = bottom();
    ASSERT_GT(oneText, 0);

    label->setText(text.repeated(2));
    const int twice = bottom();
    EXPECT_GT(twice, oneText) << "a longer text";
    label->setFont(Fonts::systemFont(20));
    const int larger = bottom();
    EXPECT_GT(larger, twice) << "a larger font";
    // The narrower label fits fewer characters on a row, so the same text needs more rows.
    label->resize(200, 600);
    EXPECT_GT(bottom(), larger) << "a narrower label";
    label->setText({});
    // With no text only the white background is grabbed, so no row has ink.
    EXPECT_EQ(bottom(), -1) << "no text";
}

TEST_F(TextMeasureTest, AWrappingLabelOfAHugeTextDrawsOnlyWhatItShows)
{
    QWidget host;
    host.resize(708, 400);
    QLabel *label = Label::addWrapped(&host, "label", {0, 0, 708, 400}, Fonts::systemFont(14), Qt::black,
                                      LineBreakMode::ByWordWrapping);
    label->setText(kLongChinese.repeated(400)); // about a megabyte
    const QImage first = host.grab().toImage();
    // A second grab must match the first, so what is kept after the first layout draws the same
    // each time.
    EXPECT_EQ(host.grab().toImage(), first) << "the kept lines draw the same";
    // 380 of the 400 rows means the text reaches almost to the bottom.
    EXPECT_GE(inkBottom(first), 380) << "the label is full";
}

TEST_F(TextMeasureTest, AWrappingLabelsShadowLooksAsAGraphicsEffectsShadowOfIt)
{
    const QString text =
        QString::fromUtf8("每一条路都有故事, every lane a story 👨‍👩‍👧‍👦🇨🇳\n")
            .repeated(30);
    // Each drawing builds a new host, so the two shadows are drawn under the same conditions.
    const auto drawn = [&](bool ownShadow, QRect part) {
        QWidget host;
        host.setAutoFillBackground(true);
        host.setPalette(QPalette(QColor(230, 200, 120)));
        host.resize(400, 600);
        auto *label = Label::addWrapped(&host, "label", {10, 10, 380, 580}, Fonts::systemFont(14),
                                        QColor(100, 100, 100), LineBreakMode::ByWordWrapping);
        // Twenty lines of the thirty in the text, so the cap decides where the drawing ends.
        label->setNumberOfLines(20);
        label->setText(text);
        if (ownShadow)
            label->setShadow(Qt::white, QPointF(0, 1));
        else
            platform::ui::LayerEffect::setShadow(label, {Qt::white, 1, 0, QPointF(0, 1)});
        // Both grabs are converted to one format so the images compare pixel by pixel.
        return host.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The second part is a 37-row band from y = 100, grabbed on its own rather than cut from the
    // whole.
    for (const QRect part : {QRect(0, 0, 400, 600), QRect(0, 100, 400, 37)}) {
        SCOPED_TRACE(part.y());
        EXPECT_EQ(drawn(true, part), drawn(false, part));
    }
}

// What the longest capped label shows (the POI panel's text cell: 100 lines
// of 608 points in 13-point ArialMT) lies within the bound whatever the
// characters, colour emoji aside: shaping them is what the bound keeps short.
TEST_F(TextMeasureTest, TheBoundHoldsWhatTheLongestCappedLabelShows)
{
    const QFont font = Fonts::fontWithName(QStringLiteral("ArialMT"), 13);
    // A letter with a space, a basic-plane CJK character, a character beyond the basic plane (two
    // UTF-16 units) and that character with a space.
    for (const char *piece : {"a ", "字", "𠀀", "𠀀 "}) {
        SCOPED_TRACE(piece);
        const QString text = QString::fromUtf8(piece).repeated(TextBound::kCharacters);
        const double hundredLines =
            TextMeasure::sizeWithFont(text, font, 608, LineBreakMode::ByWordWrapping, 1e9, 100).height();
        // The uncapped text being taller than 100 lines means kCharacters of any piece need more
        // than 100 lines at 608 wide, so the capped label never shows past the bound.
        EXPECT_GT(measure(text, font, 608, LineBreakMode::ByWordWrapping, 1e9).height(), hundredLines);
    }
}

TEST_F(TextMeasureTest, OutsideTextIsMeasuredAndLaidOutUpToTheBoundWithAnEndingMark)
{
    const QString ending(QChar(TextBound::kEndingMark));
    const QString full = QString(TextBound::kCharacters, u'字');
    const QString pair = QString::fromUtf8("😀");
    // Each emoji is two UTF-16 units; kCharacters / kEmojiWeight of them weigh exactly the bound.
    const QString emoji = pair.repeated(TextBound::kCharacters / TextBound::kEmojiWeight);
    const QString cup = QString::fromUtf8("☕");
    // Of kCharacters / kEmojiWeight sun-and-selector pairs, only kCharacters / (kEmojiWeight + 1)
    // stay whole; then comes the bare sun of the next pair, without its selector, and the mark.
    const QString sun = QString::fromUtf8("☀\uFE0F");
    // CJK Extension B, beyond the basic plane but drawn from outlines.
    const QString rare = QString::fromUtf8("𠀀").repeated(TextBound::kCharacters);
    // A surrogate pair is never split: when it crosses the bound, both halves go and the mark
    // stands in their place. A lone high surrogate counts as one character, so it and a letter
    // stay well inside the bound. Characters beyond the basic plane that are not emoji count one
    // each, so two more UTF-16 units past kCharacters of them are cut.
    const struct {
        const char *name;
        QString text;
        QString shown;
    } cases[] = {
        {"short", QStringLiteral("短评"), QStringLiteral("短评")},
        {"at the bound", full, full},
        {"one past the bound", full + u'x', full + ending},
        {"a pair across the bound", full.first(TextBound::kCharacters - 1) + pair,
         full.first(TextBound::kCharacters - 1) + ending},
        // Emoji weigh more, being far dearer to shape.
        {"emoji at the bound", emoji, emoji},
        {"an emoji past the bound", emoji + pair, emoji + ending},
        {"a letter past emoji at the bound", emoji + u'x', emoji + ending},
        {"letters and emoji", full.first(TextBound::kCharacters - TextBound::kEmojiWeight) + pair + pair,
         full.first(TextBound::kCharacters - TextBound::kEmojiWeight) + pair + ending},
        {"emoji of the basic plane weigh as much", cup.repeated(TextBound::kCharacters / TextBound::kEmojiWeight) + cup,
         cup.repeated(TextBound::kCharacters / TextBound::kEmojiWeight) + ending},
        {"so does asking for an emoji's picture", sun.repeated(TextBound::kCharacters / TextBound::kEmojiWeight),
         sun.repeated(TextBound::kCharacters / (TextBound::kEmojiWeight + 1)) + QChar(0x2600) + ending},
        {"other characters beyond the basic plane at the bound", rare, rare},
        {"one of them past the bound", rare + rare.first(2), rare + ending},
        {"a lone half of a pair is one character", QString(QChar(0xD83D)) + u'x', QString(QChar(0xD83D)) + u'x'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextBound::shown(c.text), c.shown);
    }

    // A megabyte is measured as what is shown of it, by the font or an installed function.
    const QFont font = Fonts::systemFont(14);
    const QString huge = kLongChinese.repeated(400);
    // shown is the megabyte cut to the bound, ending mark included.
    const QString shown = TextBound::shown(huge);
    // The limit is so large that only the text decides the height.
    const double unlimited = 1e9;
    const QSizeF size = measure(huge, font, 500, LineBreakMode::ByWordWrapping, unlimited);
    // Measuring the whole equals measuring the cut text, so the built-in measure cuts to the bound
    // before measuring.
    EXPECT_EQ(size, measure(shown, font, 500, LineBreakMode::ByWordWrapping, unlimited));
    EXPECT_GT(size.height(), 1000) << "pages of it";
    QString measured;
    // The installed function also receives only the cut text.
    TextMeasure::setFunction([&](const QString &text, const QFont &, double, LineBreakMode, double, int) {
        measured = text;
        return QSizeF();
    });
    measure(huge, font, 500, LineBreakMode::ByWordWrapping, unlimited);
    EXPECT_EQ(measured, shown);
    TextMeasure::setFunction({});

    // A label of the measured height draws what it shows of the megabyte as
    // it draws that text given alone, any band of it alone as it is in the whole.
    QWidget host;
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(Qt::white));
    // The host is exactly the measured height, so the ending mark must fall in the last visible
    // line.
    host.resize(500, int(size.height()));
    QLabel *label = Label::addWrapped(&host, "label", {0, 0, 500, int(size.height())}, font, Qt::black,
                                      LineBreakMode::ByWordWrapping);
    label->setText(huge);
    const QImage drawn = host.grab().toImage();
    EXPECT_GT(inkBottom(drawn), size.height() - QFontMetricsF(font).lineSpacing()) << "the mark ends the last line";
    const QRect band(0, int(size.height()) / 2, 500, 300);
    // A 300-row band from the middle, grabbed alone, must match the same rows of the whole
    // drawing.
    EXPECT_EQ(host.grab(band).toImage(), drawn.copy(band));
    label->setText(shown);
    // Setting the cut text directly draws the same as setting the megabyte.
    EXPECT_EQ(host.grab().toImage(), drawn);
}

} // namespace
