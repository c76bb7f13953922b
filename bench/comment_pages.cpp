// A guide's comments as the detail panel pages them: 100 pages of 10 comments
// added one page at a time, the list reloaded after each page and scrolled a
// screen at a time to its end, each step painted offscreen, in the panel's
// 668 x 949 table. Timed in turn with a reference on the same comments and
// row heights: a QListView whose delegate paints the same picture, name line
// and text.
// The commenters' pictures are drawn here and lie in the image cache, so no
// network is involved.

#include "OffscreenWidgets.h"
#include "RatioReporter.h"
#include "core/VKComment.h"
#include "library/GuideCommentCell.h"
#include "platform/net/DiskCache.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "support/TempHome.h"

#include <QAbstractListModel>
#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// All 1,000 comments are made up front; both views take them in order, ten at a time, so page p
// covers comments 10p to 10p + 9.
constexpr int kPages = 100;
constexpr int kPageSize = 10;
// Comment i uses picture i % 12, so the image cache holds only 12 pictures and the reference
// delegate's pixmap hash never grows past 12 entries.
constexpr int kAvatarStyles = 12;
// Both views and the shared canvas take this size, and each scroll step moves one frame height,
// 949 pixels.
constexpr QSize kFrame{668, 949};
// Every cell made under this identifier in this file is a GuideCommentCell, which is what lets the
// dequeued cell be static_cast.
const QString kIdentifier = QStringLiteral("TableViewCellIdentifierComment");

// A commenter's picture as the server's 120 x 120 JPEG.
QByteArray drawAvatar(int style)
{
    // The hue is style * 30 degrees, for example 150 for style 5; the lighter fill and the darker
    // head and shoulders share it, so the 12 pictures differ from each other.
    QImage avatar(120, 120, QImage::Format_RGB32);
    avatar.fill(QColor::fromHsv(style * 360 / kAvatarStyles, 80, 220));
    QPainter painter(&avatar);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(style * 360 / kAvatarStyles, 120, 140));
    painter.setPen(Qt::NoPen);
    // A head circle, then a shoulder ellipse that runs past the bottom edge and is cut off there.
    painter.drawEllipse(QPointF(60, 46), 24, 24);
    painter.drawEllipse(QRectF(20, 78, 80, 70));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    avatar.save(&buffer, "JPG", 85);
    return bytes;
}

// Short and long comments, some with line breaks and leading spaces.
QString commentText(int id)
{
    static const QString kPieces[] = {
        QStringLiteral("很实用的途笺，路线清楚。"),
        QStringLiteral("  交通部分写得非常详细，尤其是换乘和一日券的用法，省了不少时间和钱。"),
        QStringLiteral("餐厅推荐少了一些，希望下次更新能补上，另外地图如果能离线就更好了。\n总体还是很满意的！"),
        QStringLiteral("Great guide, the walking routes saved us a lot of time on our second day in the old town."),
        QStringLiteral("赞"),
    };
    // Every seventh comment grows longer; for id 14, piece 4 is followed by a line break, then
    // pieces 1 and 0, so the text after the break begins with the spaces of piece 1.
    QString text = kPieces[id % 5];
    if (id % 7 == 0)
        text += QStringLiteral("\n") + kPieces[(id + 2) % 5] + kPieces[(id + 1) % 5];
    return text;
}

struct Fixture {
    testsupport::TempHome home;
    VKCommentList comments;

    Fixture()
    {
        // The constructor body runs after the home member is made, so the pictures are written
        // into the cache of the fresh temp home.
        const platform::net::DiskCache images(QStringLiteral("images"));
        for (int style = 0; style < kAvatarStyles; ++style)
            images.write(avatarUrl(style), drawAvatar(style));
        // Newest first, as the server pages them.
        for (int i = 0; i < kPages * kPageSize; ++i) {
            auto comment = std::make_shared<VKComment>();
            // Ids run down from 1000 to 1 and times fall an hour per comment, so the first page
            // holds the newest comments.
            comment->commentId = kPages * kPageSize - i;
            comment->userId = i % 40;
            comment->userName = QStringLiteral("旅行者%1").arg(i % 40);
            comment->userAvatar = avatarUrl(i % kAvatarStyles);
            comment->content = commentText(i);
            comment->commentTime = 1370000000 - i * 3600;
            comments << comment;
        }
    }

    // Used only as the cache key written in the constructor and read back by both views.
    static QString avatarUrl(int style) { return QStringLiteral("http://127.0.0.1:9/avatars/%1.jpg").arg(style); }
};

// The function-local static builds the home, pictures and comments once, on first use, and both
// sides and every repetition share them.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Every step paints over the same canvas; only the painting work matters, not the picture kept.
void paint(QWidget *widget, QImage &canvas)
{
    widget->render(&canvas);
}

// The panel's comment rows over the comments loaded so far.
class CommentRows : public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
public:
    // Grows by one page before each reloadData; row count and heights are read from it.
    VKCommentList loaded;

    int numberOfRowsInSection(platform::ui::TableView *, int) override { return int(loaded.size()); }
    double heightForRowAtIndexPath(platform::ui::TableView *, const platform::ui::IndexPath &indexPath) override
    {
        // The reference delegate uses the same calculation, so both lists have equal row heights
        // and content length.
        return GuideCommentCell::calculateCellHeightByGuide(loaded.at(indexPath.row));
    }
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                       const platform::ui::IndexPath &indexPath) override
    {
        auto *cell = static_cast<GuideCommentCell *>(table->dequeueReusableCellWithIdentifier(kIdentifier));
        if (!cell) {
            cell = new GuideCommentCell(kIdentifier);
            // Selection style and background are set only when a cell is new; a reused cell keeps
            // them.
            cell->setSelectionStyle(platform::ui::TableViewCell::SelectionStyle::None);
            platform::ui::View::setBackgroundColor(cell, QColor(240, 240, 240));
        }
        // Runs for new and reused cells alike, since a reused cell still shows its previous
        // comment.
        cell->updateWithGuide(loaded.at(indexPath.row));
        return cell;
    }
};

// Whether the last comment came into sight.
bool pageThroughTable(QImage &canvas)
{
    // Declared before the table so they are destroyed after it; the table keeps them as data
    // source and delegate.
    CommentRows rows;
    platform::ui::TableView table;
    // Lets show() lay the table out and paint it without opening a window.
    table.setAttribute(Qt::WA_DontShowOnScreen);
    table.resize(kFrame);
    table.setSeparatorStyle(platform::ui::TableView::SeparatorStyle::None);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.show();
    // Kept across pages, so after each reload the scrolling goes on from the previous bottom, not
    // from the top.
    double y = 0;
    for (int page = 0; page < kPages; ++page) {
        rows.loaded.append(fixture().comments.mid(page * kPageSize, kPageSize));
        table.reloadData();
        // Clamped at 0 when all rows fit in the frame, which gives one paint at offset 0.
        const double end = std::max(0.0, table.contentSize().height() - kFrame.height());
        // Paints at least once per page; with end 2000 the offsets are 0, 949, 1898, then 2000,
        // where the check fails and the loop ends.
        do {
            table.setContentOffset({0, y});
            paint(&table, canvas);
            y = std::min(y + kFrame.height(), end);
        } while (table.contentOffset().y() < end);
    }
    // Row 999 of section 0 is the last comment; a cell for it is taken to mean it came into sight.
    return table.cellForRowAtIndexPath({0, kPages * kPageSize - 1}) != nullptr;
}

// The reference's model: the comments loaded so far, a page at a time.
class CommentModel : public QAbstractListModel {
public:
    // A flat list: a valid parent has no rows under it.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(loaded_.size()); }
    // The delegate reads comments straight from the model through at(), so no role carries data.
    QVariant data(const QModelIndex &, int) const override { return {}; }

    void addPage(const VKCommentList &page)
    {
        // For the third page this announces rows 20 to 29, the rows after those already loaded.
        beginInsertRows({}, int(loaded_.size()), int(loaded_.size() + page.size() - 1));
        loaded_.append(page);
        endInsertRows();
    }
    const std::shared_ptr<VKComment> &at(int row) const { return loaded_.at(row); }

private:
    VKCommentList loaded_;
};

// Paints what a comment cell shows: the ringed picture, the name line and
// the text, each text with its white shadow; its heights are the cell's.
class CommentDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference, so the model has to outlive the delegate; pageThroughListView declares it
    // first.
    explicit CommentDelegate(const CommentModel &model)
        : model_(model)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // The full frame width and the cell's own height, so the reference rows line up with the
        // table's.
        return {kFrame.width(), int(GuideCommentCell::calculateCellHeightByGuide(model_.at(index.row())))};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const VKComment &comment = *model_.at(index.row());
        const QPoint origin = option.rect.topLeft();
        painter->save();
        // The same grey the table's cells get as their background.
        painter->fillRect(option.rect, QColor(240, 240, 240));
        painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter->setPen(QColor(200, 200, 200));
        painter->setBrush(Qt::white);
        // A white ring slightly larger than the 60 x 60 picture at (30, 10), drawn first so the
        // picture covers its middle.
        painter->drawEllipse(QRectF(origin + QPointF(27.5, 7.5), QSizeF(64, 64)));
        QPainterPath round;
        round.addEllipse(QRectF(origin + QPointF(30, 10), QSizeF(60, 60)));
        // The square pixmap is clipped to a circle; clipping is switched off again so the text is
        // not cut by it.
        painter->setClipPath(round);
        painter->drawPixmap(QRect(origin + QPoint(30, 10), QSize(60, 60)), avatar(comment.userAvatar));
        painter->setClipping(false);
        const QString line =
            comment.userName + QStringLiteral("  ")
            + QDateTime::fromSecsSinceEpoch(comment.commentTime.value_or(0)).toString(QStringLiteral("yyyy-MM-dd"));
        drawShadowed(painter, QRect(origin + QPoint(112, 6), QSize(480, 20)), platform::ui::Fonts::systemFont(14),
                     QColor(100, 100, 100), Qt::AlignVCenter, line);
        const QString text = comment.content.trimmed(); // the comments have no outer line breaks
        // The text box is the row height less 42, never below 20; a 100-pixel row gives 58.
        const int height = option.rect.height() - 42;
        drawShadowed(painter, QRect(origin + QPoint(112, 32), QSize(500, std::max(20, height))),
                     platform::ui::Fonts::systemFont(15), Qt::black, Qt::AlignVCenter | Qt::TextWordWrap, text);
        painter->restore();
    }

private:
    // A white copy one pixel lower is drawn first, then the coloured text over it, which gives the
    // shadow.
    static void drawShadowed(QPainter *painter, const QRect &frame, const QFont &font, const QColor &color, int flags,
                             const QString &text)
    {
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(frame.translated(0, 1), flags, text);
        painter->setPen(color);
        painter->drawText(frame, flags, text);
    }

    // Each picture is converted to a pixmap once per delegate and reused by every later row with
    // the same URL; the hash is mutable because paint is const.
    QPixmap avatar(const QString &url) const
    {
        auto found = avatars_.find(url);
        if (found == avatars_.end())
            found = avatars_.insert(url, QPixmap::fromImage(platform::net::ImageCache::shared().imageFromKey(url)));
        return *found;
    }

    const CommentModel &model_;
    mutable QHash<QString, QPixmap> avatars_;
};

// Model, then delegate, then view, so they are destroyed in reverse and the view goes first.
bool pageThroughListView(QImage &canvas)
{
    CommentModel model;
    CommentDelegate delegate(model);
    QListView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(kFrame);
    view.setFrameShape(QFrame::NoFrame);
    // Pixel scrolling makes the scroll bar's values match the 949-pixel steps; with the bar off,
    // the viewport keeps its full width.
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.show();
    QScrollBar *bar = view.verticalScrollBar();
    int y = 0;
    for (int page = 0; page < kPages; ++page) {
        model.addPage(fixture().comments.mid(page * kPageSize, kPageSize));
        // Lays the new rows out at once, so the scroll bar's maximum already counts them before
        // scrolling starts.
        view.doItemsLayout();
        do {
            bar->setValue(y);
            paint(&view, canvas);
            // The same stepping as the table, with the bar's maximum as the end.
            y = std::min(y + kFrame.height(), bar->maximum());
        } while (bar->value() < bar->maximum());
    }
    // The row 5 pixels above the bottom edge is the last comment only when the list was scrolled
    // to its end.
    return view.indexAt({10, kFrame.height() - 5}).row() == kPages * kPageSize - 1;
}

// Goal: ratio <= 3.
void BM_CommentPagesVsListView(benchmark::State &state)
{
    // Builds the fixture before timing, so drawing and storing the pictures is not counted in the
    // first run.
    fixture();
    QImage canvas(kFrame, QImage::Format_ARGB32_Premultiplied);
    compareInTurn(
        state,
        [&canvas, &state] {
            // Each run builds a fresh table and data source, so every run starts from no loaded
            // comments.
            if (!pageThroughTable(canvas))
                state.SkipWithError("the table did not reach the last comment");
        },
        [&canvas, &state] {
            if (!pageThroughListView(canvas))
                state.SkipWithError("the list view did not reach the last comment");
        });
}

// One pass of all 100 pages per repetition, three repetitions.
BENCHMARK(BM_CommentPagesVsListView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenWidgets(argc, argv, [&argc, argv] {
        // The 3 is the goal stated above BM_CommentPagesVsListView.
        return runComparisons(argc, argv,
                              {{"comment pages / QListView (in turn)", "BM_CommentPagesVsListView", nullptr, 3}});
    });
}
