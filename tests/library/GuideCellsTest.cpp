/*
 * Tests the four detail-panel cells (brief, author, comment, related guide) through a table of
 * kinds looked up by name, each able to build an empty cell, fill one, or compute a row height.
 * FixedMeasurer replaces the global TextMeasure function, so heights come from values the test
 * picks and every measuring request is recorded. The tests can then check row formulas, label
 * frames and the font, width and wrapping used. PinnedZone fixes TZ so comment dates format the
 * same everywhere. Other tests use real fonts, a local server for pictures, and a table that
 * combines all four kinds for a screenshot.
 */
#include "core/VKComment.h"
#include "core/VKGuide.h"
#include "library/GuideAuthorInfoCell.h"
#include "library/GuideBriefCell.h"
#include "library/GuideCommentCell.h"
#include "library/GuideRelationCell.h"
#include "platform/ui/Images.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"
#include "support/LocalGuideServer.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"
#include "support/TextOrder.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using platform::ui::LineBreakMode;
using platform::ui::TextMeasure;

namespace {

// An instant exactly on a UTC day boundary, so any zone offset decides which day a comment shows.
constexpr qint32 midnightInLondon = 1370044800; // 2013-06-01 00:00 UTC

// Gives each text the height a test sets (0 for any other), within the height
// limit as the real measuring does, and keeps what it was asked.
class FixedMeasurer {
public:
    // One recorded request; the last argument of the measuring function is not kept.
    struct Call {
        QString text;
        QFont font;
        double width;
        LineBreakMode mode;
        double heightLimit;
    };

    FixedMeasurer()
    {
        // Installed on construction and cleared on destruction, so the measurer must outlive every
        // measuring done in its test, and only one may exist at a time.
        TextMeasure::setFunction(
            [this](const QString &text, const QFont &font, double width, LineBreakMode mode, double heightLimit, int) {
                calls.push_back({text, font, width, mode, heightLimit});
                // Texts not in heights measure 0; the height limit caps the result, so a height of
                // 1500 under a limit of 1000 comes back as 1000.
                return QSizeF(width, std::min(heights.value(text, 0), heightLimit));
            });
    }
    ~FixedMeasurer() { TextMeasure::setFunction({}); }

    // The last time text was measured.
    std::optional<Call> callFor(const QString &text) const
    {
        // Searched newest first, so a text measured both for the row and for the label yields the
        // latest request.
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->text == text)
                return *call;
        return std::nullopt;
    }

    // Keyed by exact text, so a trimmed and an untrimmed comment are separate entries.
    QHash<QString, double> heights;
    std::vector<Call> calls;
};

// The process's local time zone is zone (a TZ value) while the object lives.
class PinnedZone {
public:
    // The old TZ and whether it was set are captured in the initialisers, before the constructor
    // body overwrites it.
    explicit PinnedZone(const char *zone)
        : hadZone_(qEnvironmentVariableIsSet("TZ"))
        , previous_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library re-read TZ; without it the change would not reach local-time
        // conversions.
        tzset();
    }
    ~PinnedZone()
    {
        // Restores an earlier TZ exactly, or removes the one this object added.
        if (hadZone_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool hadZone_;
    QByteArray previous_;
};

std::shared_ptr<VKGuide> guideWith(const QString &text)
{
    auto guide = std::make_shared<VKGuide>();
    guide->guideId = 8;
    guide->guideName = QStringLiteral("京都");
    guide->guideBriefInfo = text;
    guide->authorName = QStringLiteral("青木");
    // The same text goes into both the brief and the author introduction, so one measured height
    // drives the brief, author and relation cells alike.
    guide->authorIntroduction = text;
    guide->guideDownloadCount = 12;
    return guide;
}

std::shared_ptr<VKComment> commentWith(const QString &content)
{
    auto comment = std::make_shared<VKComment>();
    comment->commentId = 3;
    comment->userName = QStringLiteral("小明");
    comment->content = content;
    // Same value as midnightInLondon, a fixed instant for comment rows.
    comment->commentTime = 1370044800;
    return comment;
}

QLabel *label(QWidget *cell, const char *name)
{
    // Matches by object name at any depth under the cell, and returns null when there is none.
    return cell->findChild<QLabel *>(QLatin1String(name));
}

// The four cells by the name a table of cases gives them: making one empty or
// filled with an object whose measured text is text, and the height of its row.
struct CellKind {
    const char *name;
    // The object name of the label whose text is measured and whose height follows the result.
    const char *measuredLabel;
    std::function<platform::ui::TableViewCell *()> made;
    std::function<platform::ui::TableViewCell *(const QString &text)> filled;
    std::function<double(const QString &text)> rowHeight;
};

template <class Cell, class Object>
CellKind cellKind(const char *name, const char *measuredLabel, std::shared_ptr<Object> (*objectWith)(const QString &))
{
    // The kind's name is also the identifier passed to the cell's constructor.
    return {name, measuredLabel, [name] { return new Cell(QLatin1String(name)); },
            [name, objectWith](const QString &text) {
                auto *cell = new Cell(QLatin1String(name));
                cell->updateWithGuide(objectWith(text));
                return cell;
            },
            [objectWith](const QString &text) { return Cell::calculateCellHeightByGuide(objectWith(text)); }};
}

const CellKind &kind(const QString &name)
{
    // Built once, on first use.
    static const std::vector<CellKind> kinds = {
        cellKind<GuideBriefCell>("brief", "briefLabel", guideWith),
        cellKind<GuideAuthorInfoCell>("author", "authorIntroductionLable", guideWith),
        cellKind<GuideCommentCell>("comment", "commentLabel", commentWith),
        cellKind<GuideRelationCell>("relation", "guideBriefLabel", guideWith),
    };
    // Finds the kind by exact name; every name used in these tests is one of the four listed.
    return *std::find_if(kinds.begin(), kinds.end(), [&name](const CellKind &k) { return name == k.name; });
}

} // namespace

TEST(GuideCellsTest, RowHeightFollowsTheMeasuredTextWithinTheCellsBounds)
{
    FixedMeasurer measurer;
    const QString text = QStringLiteral("测量");
    const struct {
        const char *cell;
        double measured;
        double row;
    } cases[] = {
        // A brief is at least one line of 20 points.
        {"brief", 0, 65},
        {"brief", 12, 65},
        {"brief", 300, 345},
        // Measuring stops at 1000 points.
        {"brief", 1500, 1045},
        // Below 80 points the author's picture sets the row.
        {"author", 100, 153},
        {"author", 80, 133},
        {"author", 79.5, 140},
        {"author", 40, 140},
        // Below 29 points the commenter's picture sets the row.
        {"comment", 0, 79},
        {"comment", 28, 79},
        {"comment", 29, 71},
        {"comment", 60, 102},
        // A related guide's brief is cut at 60 points: every row is 150.
        {"relation", 0, 150},
        {"relation", 59, 150},
        {"relation", 60, 150},
        {"relation", 400, 150},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell << " measuring " << c.measured);
        // The measurer is reused, so each case just replaces the height of the same text.
        measurer.heights[text] = c.measured;
        // Worked cases: a brief adds 45 to a measure of at least 20 (300 → 345); an author adds 53
        // from 80 upward (100 → 153); a comment adds 42 from 29 upward (60 → 102).
        EXPECT_EQ(kind(c.cell).rowHeight(text), c.row);
    }
    // A missing text is measured as empty.
    EXPECT_EQ(GuideBriefCell::calculateCellHeightByGuide(std::make_shared<VKGuide>()), 65);
    EXPECT_EQ(GuideCommentCell::calculateCellHeightByGuide(std::make_shared<VKComment>()), 79);
}

// Measuring in another font than the label draws would cut long texts.
TEST(GuideCellsTest, FillMeasuresInTheLabelsFontAndWidthAndSetsOnlyItsHeight)
{
    FixedMeasurer measurer;
    const QString text = QStringLiteral("一段很长的介绍");
    const struct {
        const char *cell;
        LineBreakMode mode;
        double measured;
        QRect frame;
    } cases[] = {
        {"brief", LineBreakMode::ByCharWrapping, 113, {30, 35, 590, 113}},
        {"brief", LineBreakMode::ByCharWrapping, 5, {30, 35, 590, 20}},
        {"author", LineBreakMode::ByWordWrapping, 96, {120, 40, 500, 96}},
        {"comment", LineBreakMode::ByWordWrapping, 41, {112, 32, 500, 41}},
        {"relation", LineBreakMode::ByWordWrapping, 44, {130, 68, 500, 44}},
        {"relation", LineBreakMode::ByWordWrapping, 300, {130, 68, 500, 60}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell << " measuring " << c.measured);
        measurer.heights[text] = c.measured;
        std::unique_ptr<QWidget> cell(kind(c.cell).filled(text));
        QLabel *measured = label(cell.get(), kind(c.cell).measuredLabel);
        ASSERT_TRUE(measured);
        EXPECT_EQ(measured->geometry(), c.frame);
        EXPECT_EQ(measured->text(), text);
        EXPECT_TRUE(measured->wordWrap());
        const auto call = measurer.callFor(text);
        ASSERT_TRUE(call);
        // The font, width and wrapping mode recorded for the call must match the label that shows
        // the text.
        EXPECT_EQ(call->font, measured->font());
        EXPECT_EQ(call->width, c.frame.width());
        EXPECT_EQ(call->mode, c.mode);
        // Every cell measures with the same 1000-point limit.
        EXPECT_EQ(call->heightLimit, 1000);
    }
}

TEST(GuideCellsTest, SubviewsStartAtTheirFramesOneLineHigh)
{
    const struct {
        const char *cell;
        std::vector<std::pair<const char *, QRect>> frames;
    } cases[] = {
        {"brief", {{"titleLabel", {30, 10, 300, 24}}, {"briefLabel", {30, 35, 590, 20}}}},
        {"author",
         {{"titleLabel", {30, 8, 300, 30}},
          {"iconBackView", {27, 42, 86, 86}},
          {"authorIconView", {30, 45, 80, 80}},
          {"authorIntroductionLable", {120, 40, 500, 20}}}},
        {"comment",
         {{"iconBackView", {27, 7, 65, 65}},
          {"userIconView", {30, 10, 60, 60}},
          {"userNameLabel", {112, 6, 480, 20}},
          {"commentLabel", {112, 32, 500, 20}}}},
        {"relation",
         {{"backView", {0, -1, 649, 150}},
          {"shadowView", {27, 12, 86, 126}},
          {"guideIconView", {30, 15, 80, 120}},
          {"guideNameLabel", {130, 20, 200, 20}},
          {"dowloadTimesLabel", {130, 45, 500, 20}},
          {"guideBriefLabel", {130, 68, 500, 75}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        std::unique_ptr<QWidget> cell(kind(c.cell).made());
        for (const auto &[name, frame] : c.frames) {
            SCOPED_TRACE(name);
            const QWidget *view = cell->findChild<QWidget *>(QLatin1String(name));
            ASSERT_TRUE(view);
            // A view found deeper down would fail here even if its frame matched.
            EXPECT_EQ(view->parentWidget(), cell.get());
            EXPECT_EQ(view->geometry(), frame);
        }
    }
}

TEST(GuideCellsTest, CommentShowsItsTextWithoutOuterSpacesAndTabsButMeasuresItsRowWithThem)
{
    FixedMeasurer measurer;
    const struct {
        QString content;
        QString shown;
    } cases[] = {
        {"   你好", "你好"},
        {"\t 好 看 \t", "好 看"},
        // Line breaks belong to the text.
        {"\n 第一行\n", "\n 第一行\n"},
        {"  第一行\n  第二行  ", "第一行\n  第二行"},
        {" \t ", ""},
        {"不变", "不变"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        GuideCommentCell cell("comment");
        cell.updateWithGuide(commentWith(c.content));
        EXPECT_EQ(label(&cell, "commentLabel")->text(), c.shown);
    }

    // The row is measured on the text as written, the label on what it shows.
    measurer.heights[QStringLiteral("    一条长评论")] = 60;
    measurer.heights[QStringLiteral("一条长评论")] = 40;
    const auto comment = commentWith(QStringLiteral("    一条长评论"));
    GuideCommentCell cell("comment");
    cell.updateWithGuide(comment);
    // The untrimmed text measures 60, giving a row of 60 + 42 = 102, while the label is sized on
    // the trimmed text's 40.
    EXPECT_EQ(GuideCommentCell::calculateCellHeightByGuide(comment), 102);
    EXPECT_EQ(label(&cell, "commentLabel")->height(), 40);
}

TEST(GuideCellsTest, CommentNameLineCarriesTheDateInTheLocalZone)
{
    const struct {
        const char *zone;
        QString userName;
        std::optional<qint32> time;
        QString line;
    } cases[] = {
        {"CST-8", "小明", midnightInLondon, u"\u2068小明\u2069  2013-06-01"_s},
        {"EST5", "小明", midnightInLondon, u"\u2068小明\u2069  2013-05-31"_s},
        {"UTC0", "Ann", std::numeric_limits<qint32>::max(), u"\u2068Ann\u2069  2038-01-19"_s},
        // No time, or one no comment can have, shows no date.
        {"UTC0", "小明", std::nullopt, u"\u2068小明\u2069"_s},
        {"CST-8", "Ann", 0, u"\u2068Ann\u2069"_s},
        {"UTC0", "Ann", -1, u"\u2068Ann\u2069"_s},
        {"UTC0", "Ann", std::numeric_limits<qint32>::min(), u"\u2068Ann\u2069"_s},
        // No name shows nothing before the date.
        {"UTC0", QString(), midnightInLondon, "  2013-06-01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.line.toStdString());
        // Set inside the loop, so each case gets its own zone and the previous TZ is restored
        // after it.
        PinnedZone zone(c.zone);
        auto comment = commentWith(QStringLiteral("好"));
        comment->userName = c.userName;
        comment->commentTime = c.time;
        GuideCommentCell cell("comment");
        cell.updateWithGuide(comment);
        // The name sits between first-strong-isolate and pop-directional-isolate marks, followed
        // by two spaces and the date.
        EXPECT_EQ(label(&cell, "userNameLabel")->text(), c.line);
    }
}

// A right-to-left override the commenter left open in a name must not
// reverse the date after it, nor the author's name the title before it.
TEST(GuideCellsTest, ANameCannotReorderTheTextBesideIt)
{
    PinnedZone zone("UTC0");
    auto comment = commentWith(QStringLiteral("好"));
    // Two Hebrew letters followed by an unclosed right-to-left override.
    comment->userName = u"\u05D0\u05D1\u202E"_s;
    comment->commentTime = midnightInLondon;
    GuideCommentCell cell("comment");
    cell.updateWithGuide(comment);
    const QLabel *nameLine = label(&cell, "userNameLabel");
    EXPECT_TRUE(nameLine->text().endsWith(u"  2013-06-01"_s));
    // The last ten characters, the date itself, must still be laid out left to right.
    EXPECT_TRUE(testsupport::showsTailInReadingOrder(nameLine, nameLine->text().size() - 10));
}

TEST(GuideCellsTest, ServerTextsShowLiterallyNotAsMarkup)
{
    const QString markup = QStringLiteral("<b>粗体</b> &amp; <img src=x>");
    auto guide = guideWith(markup);
    guide->guideName = markup;
    guide->authorName = markup;
    auto comment = commentWith(markup);
    comment->userName = markup;
    comment->commentTime = midnightInLondon;
    // A fixed zone makes the date in the expected comment line predictable.
    PinnedZone zone("UTC0");

    GuideBriefCell brief("brief");
    brief.updateWithGuide(guide);
    GuideAuthorInfoCell author("author");
    author.updateWithGuide(guide);
    GuideCommentCell commentCell("comment");
    commentCell.updateWithGuide(comment);
    GuideRelationCell relation("relation");
    relation.updateWithGuide(guide);

    const std::vector<std::pair<QLabel *, QString>> shown = {
        {label(&brief, "briefLabel"), markup},
        {label(&author, "titleLabel"), u"途笺作者  |  \u2068"_s + markup + u"\u2069"_s},
        {label(&author, "authorIntroductionLable"), markup},
        {label(&commentCell, "userNameLabel"), u"\u2068"_s + markup + u"\u2069  2013-06-01"_s},
        {label(&commentCell, "commentLabel"), markup},
        {label(&relation, "guideNameLabel"), markup},
        {label(&relation, "guideBriefLabel"), markup},
    };
    for (const auto &[view, text] : shown) {
        SCOPED_TRACE(view->objectName().toStdString());
        // Plain text format keeps the tags and the entity from being rendered.
        EXPECT_EQ(view->textFormat(), Qt::PlainText);
        EXPECT_EQ(view->text(), text);
    }
}

TEST(GuideCellsTest, FillingWithNothingKeepsWhatTheCellShows)
{
    FixedMeasurer measurer;
    measurer.heights[QStringLiteral("原来的")] = 45;
    const auto guide = guideWith(QStringLiteral("原来的"));
    const auto comment = commentWith(QStringLiteral("原来的"));

    GuideBriefCell brief("brief");
    brief.updateWithGuide(guide);
    // A null update keeps the previous guide, texts and label heights, so the 45-point measure of
    // the earlier fill remains.
    brief.updateWithGuide(nullptr);
    EXPECT_EQ(brief.guide(), guide);
    EXPECT_EQ(label(&brief, "briefLabel")->text(), "原来的");
    EXPECT_EQ(label(&brief, "briefLabel")->height(), 45);

    GuideAuthorInfoCell author("author");
    author.updateWithGuide(guide);
    author.updateWithGuide(nullptr);
    EXPECT_EQ(author.guide(), guide);
    EXPECT_EQ(label(&author, "titleLabel")->text(), u"途笺作者  |  \u2068青木\u2069"_s);
    EXPECT_EQ(label(&author, "authorIntroductionLable")->height(), 45);

    GuideCommentCell commentCell("comment");
    commentCell.updateWithGuide(comment);
    commentCell.updateWithGuide(nullptr);
    EXPECT_EQ(commentCell.comment(), comment);
    EXPECT_EQ(label(&commentCell, "commentLabel")->text(), "原来的");
    EXPECT_EQ(label(&commentCell, "commentLabel")->height(), 45);

    GuideRelationCell relation("relation");
    relation.updateWithGuide(guide);
    relation.updateWithGuide(nullptr);
    EXPECT_EQ(relation.guide(), guide);
    EXPECT_EQ(label(&relation, "guideNameLabel")->text(), "京都");
    // The related cell also keeps its name and download count.
    EXPECT_EQ(label(&relation, "dowloadTimesLabel")->text(), "下载次数：12");
}

// Drawn in the real font: three lines of it are taller than the label's 60 points.
TEST(GuideCellsTest, RelationBriefShowsOnlyWholeLinesEndingInAnEllipsis)
{
    const QString brief = QStringLiteral("大阪是美食之都，从道顿堀的章鱼烧到黑门市场的海鲜，一路吃到心满意足。\n"
                                         "本途笺还介绍了环球影城、大阪城公园与梅田的夜景观景台，"
                                         "并附有关西周游卡的使用攻略，帮助你把每一天安排得满满当当。");
    GuideRelationCell cell("relation");
    cell.updateWithGuide(guideWith(brief));
    const QLabel *shown = label(&cell, "guideBriefLabel");
    // No measurer is installed here, so the label is sized from real font metrics.
    EXPECT_LE(shown->height(), 60);
    EXPECT_TRUE(shown->text().endsWith(QStringLiteral("…")));
    // The first twenty shown characters match the start of the brief, so the cut is at the end,
    // not the start.
    EXPECT_TRUE(brief.startsWith(shown->text().left(20)));
    const QRectF needed =
        QFontMetricsF(shown->font()).boundingRect(QRectF(0, 0, shown->width(), 1000), Qt::TextWordWrap, shown->text());
    // All of the shown text fits within the label's height, so no line is clipped; yet it takes
    // more than half that height, so it was not cut shorter than needed.
    EXPECT_LE(needed.height(), shown->height());
    EXPECT_GT(needed.height(), shown->height() / 2);
}

TEST(GuideCellsTest, RelationShowsItsDownloadCountAsAWholeNumber)
{
    const struct {
        QVariant count;
        QString text;
    } cases[] = {
        {0, "下载次数：0"},
        {QVariant(), "下载次数：0"},
        {QStringLiteral("3051"), "下载次数：3051"},
        {1234567, "下载次数：1234567"},
        {99999999, "下载次数：99999999"},
        // A count no guide can have shows nothing beside its words.
        {-1, "下载次数："},
        {QStringLiteral("100000000"), "下载次数："},
        {QStringLiteral("99999999999"), "下载次数："},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto guide = guideWith(QString());
        guide->guideDownloadCount = c.count;
        GuideRelationCell cell("relation");
        cell.updateWithGuide(guide);
        EXPECT_EQ(label(&cell, "dowloadTimesLabel")->text(), c.text);
    }
}

TEST(GuideCellsTest, PressedRelationRowColoursOnlyItsBackView)
{
    GuideRelationCell cell("relation");
    const QWidget *back = cell.findChild<QWidget *>("backView");
    // No colour until the first press.
    EXPECT_FALSE(back->autoFillBackground());

    cell.setHighlighted(true, false);
    EXPECT_TRUE(back->autoFillBackground());
    // The highlight is the colour (45, 158, 216) at 30% opacity.
    EXPECT_EQ(back->palette().color(QPalette::Window), QColor::fromRgbF(45 / 255.0, 158 / 255.0, 216 / 255.0, 0.3));
    EXPECT_TRUE(cell.isHighlighted());

    cell.setHighlighted(false, false);
    // Releasing the row paints an opaque light grey, not the colour the view started with.
    EXPECT_EQ(back->palette().color(QPalette::Window), QColor(240, 240, 240));
    EXPECT_FALSE(cell.isHighlighted());
}

TEST(GuideCellsTest, PicturesComeFromTheServerWithPlaceholdersMeanwhile)
{
    // A temporary home and a local server, so pictures are fetched over the network into a fresh
    // location.
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    const QImage headerPlaceholder = platform::ui::Images::named("defaultHeaderIcon").toImage();
    const QImage bookPlaceholder = platform::ui::Images::named("defaultbook").toImage();
    ASSERT_FALSE(headerPlaceholder.isNull());

    auto guide = guideWith(QStringLiteral("简介"));
    guide->authorIcon = server.baseUrl() + "/files/authors/1.jpg";
    // A base address to which the cell appends its size-specific file name.
    guide->guideCoverImage = server.baseUrl() + "/files/covers/3";
    guide->guideCoverUpdateTime = 5;
    GuideAuthorInfoCell author("author");
    author.updateWithGuide(guide);
    GuideRelationCell relation("relation");
    relation.updateWithGuide(guide);
    QLabel *authorIcon = label(&author, "authorIconView");
    QLabel *cover = label(&relation, "guideIconView");
    // Placeholders are in place right after filling, before any picture has arrived.
    EXPECT_EQ(authorIcon->pixmap().toImage(), headerPlaceholder);
    EXPECT_EQ(cover->pixmap().toImage(), bookPlaceholder);
    QTRY_VERIFY(authorIcon->pixmap().toImage() != headerPlaceholder);
    QTRY_VERIFY(cover->pixmap().toImage() != bookPlaceholder);
    // The cover was fetched exactly once, at the 260_390.jpg file under the base address.
    EXPECT_EQ(server.requestsTo("/files/covers/3/260_390.jpg").size(), 1u);

    // A commenter without a picture keeps the placeholder.
    GuideCommentCell comment("comment");
    comment.updateWithGuide(commentWith(QStringLiteral("好")));
    EXPECT_EQ(label(&comment, "userIconView")->pixmap().toImage(), headerPlaceholder);
}

namespace {

// The panel's four kinds of rows in one table, on its grey.
class CellsTable : public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
public:
    std::shared_ptr<VKGuide> guide;
    VKCommentList comments;
    std::shared_ptr<VKGuide> related;

    // Rows are a brief, an author row, one per comment, then the related guide: with two comments,
    // five rows.
    int numberOfRowsInSection(platform::ui::TableView *, int) override { return 3 + int(comments.size()); }
    double heightForRowAtIndexPath(platform::ui::TableView *, const platform::ui::IndexPath &indexPath) override
    {
        const int row = indexPath.row;
        if (row == 0)
            return GuideBriefCell::calculateCellHeightByGuide(guide);
        if (row == 1)
            return GuideAuthorInfoCell::calculateCellHeightByGuide(guide);
        // Comment rows run from 2 to comments.size() + 1; the row after them is the related guide.
        if (row < 2 + comments.size())
            return GuideCommentCell::calculateCellHeightByGuide(comments.at(row - 2));
        return GuideRelationCell::calculateCellHeightByGuide(related);
    }
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *,
                                                       const platform::ui::IndexPath &indexPath) override
    {
        const int row = indexPath.row;
        platform::ui::TableViewCell *cell = nullptr;
        if (row == 0) {
            auto *brief = new GuideBriefCell("brief");
            brief->updateWithGuide(guide);
            cell = brief;
        } else if (row == 1) {
            auto *author = new GuideAuthorInfoCell("author");
            author->updateWithGuide(guide);
            cell = author;
        } else if (row < 2 + comments.size()) {
            auto *comment = new GuideCommentCell("comment");
            comment->updateWithGuide(comments.at(row - 2));
            cell = comment;
        } else {
            auto *relation = new GuideRelationCell("relation");
            relation->updateWithGuide(related);
            cell = relation;
        }
        // Each cell gets no selection highlight and the same grey as the table, so rows blend into
        // the background.
        cell->setSelectionStyle(platform::ui::TableViewCell::SelectionStyle::None);
        platform::ui::View::setBackgroundColor(cell, QColor(240, 240, 240));
        return cell;
    }
};

} // namespace

TEST(GuideCellsTest, Screenshot)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    // A fixed zone keeps the comment dates in the screenshot the same on every machine.
    PinnedZone zone("CST-8");
    CellsTable rows;
    rows.guide = guideWith(QStringLiteral(
        "京都是一座把千年时光折叠进街巷的城市。本途笺带你走过祇园的石板路、岚山的竹林与伏见稻荷的千本鸟居，"
        "也收录了地道的抹茶甜点、怀石料理与町家旅馆。附有详细的交通换乘说明、四季赏花赏枫日历与步行路线图，"
        "适合第一次到访的旅行者，也适合想慢慢深度游的老朋友。"));
    rows.guide->authorIntroduction =
        QStringLiteral("青木，自由撰稿人与摄影师，旅居关西八年，走遍京都大小寺社。出版过多本旅行随笔，"
                       "擅长用平实的文字记录城市的日常与细节，相信最好的风景总在转角之后。");
    rows.guide->authorIcon = server.baseUrl() + "/files/authors/1.jpg";
    // Leading spaces show the trimming in the picture.
    auto first = commentWith(QStringLiteral("  路线很实用，照着走了三天，一点没绕路！"));
    auto second = commentWith(QStringLiteral(
        "交通部分写得非常清楚，尤其是巴士一日券的用法。\n唯一的遗憾是餐厅推荐少了一些，希望下次更新能补上。"
        "<b>期待</b>"));
    second->userName = QStringLiteral("旅行的猫");
    second->commentTime = 1372636800;
    rows.comments = {first, second};
    rows.related =
        guideWith(QStringLiteral("大阪是美食之都，从道顿堀的章鱼烧到黑门市场的海鲜，一路吃到心满意足。"
                                 "本途笺还介绍了环球影城、大阪城公园与梅田的夜景观景台，并附有关西周游卡的使用攻略，"
                                 "帮助你把每一天安排得满满当当。"));
    rows.related->guideName = QStringLiteral("大阪");
    rows.related->guideDownloadCount = 2048;
    rows.related->guideCoverImage = server.baseUrl() + "/files/covers/3";
    rows.related->guideCoverUpdateTime = 5;

    platform::ui::TableView table;
    table.resize(668, 949);
    platform::ui::View::setBackgroundColor(&table, QColor(240, 240, 240));
    table.setSeparatorStyle(platform::ui::TableView::SeparatorStyle::None);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.show();
    // With five rows, all of them must be laid out before any cell is read.
    QTRY_VERIFY(table.visibleCells().size() == 5);
    const QLabel *authorIcon = label(table.cellForRowAtIndexPath({0, 1}), "authorIconView");
    const QLabel *cover = label(table.cellForRowAtIndexPath({0, 4}), "guideIconView");
    // Waiting until both pictures have replaced their placeholders keeps the screenshot from
    // showing the placeholders.
    QTRY_VERIFY(authorIcon->pixmap().toImage() != platform::ui::Images::named("defaultHeaderIcon").toImage());
    QTRY_VERIFY(cover->pixmap().toImage() != platform::ui::Images::named("defaultbook").toImage());
    testsupport::Screenshots::save(&table, QStringLiteral("detail"), QStringLiteral("cells"));
}
