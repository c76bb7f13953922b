/*
 * Lays out one comment row: the author's round picture over a white frame, the name and date in a
 * shadowed grey line, and the comment text in a wrapping label below. updateWithGuide fills these
 * from a comment and sizes the text label with the same measure calculateCellHeightByGuide uses
 * for the whole row.
 */
#include "library/GuideCommentCell.h"

#include "core/CommentDate.h"
#include "core/VKComment.h"
#include "library/GuideCellParts.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"

#include <QLabel>

using platform::ui::Fonts;

namespace {

constexpr auto kLineBreak = platform::ui::LineBreakMode::ByWordWrapping;

constexpr double kCommentWidth = 500;
// A comment shorter than the picture beside it leaves the row at the picture's.
constexpr double kTallComment = 29;
constexpr double kRowBelowComment = 42;
constexpr double kPictureRow = 79;

QFont commentFont()
{
    return Fonts::systemFont(15);
}

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Line breaks stay: they are part of what the reader wrote.
QString trimmedOfSpacesAndTabs(const QString &text)
{
    // Only spaces and tabs go, and only at the two ends. Two spaces, a word, a line break and a
    // space give the word and its line break; a text of blanks only gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString nameAndDate(const VKComment &comment)
{
    const QString date = CommentDate::text(comment.commentTime);
    const QString name = platform::ui::Label::isolated(comment.userName);
    // Two spaces separate the name from the date; a comment whose time gives no date text shows
    // the name alone.
    return date.isEmpty() ? name : name + QStringLiteral("  ") + date;
}

} // namespace

GuideCommentCell::GuideCommentCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , userIconView_(GuideCellParts::roundPicture(
          this, "userIconView", GuideCellParts::whiteFrame(this, "iconBackView", QRect(27, 7, 65, 65), 32.5), 60))
    , userNameLabel_(GuideCellParts::shadowedLabel(this, "userNameLabel", QRect(112, 6, 480, 20), Fonts::systemFont(14),
                                                   GuideCellParts::grey()))
    , commentLabel_(GuideCellParts::wrappingLabel(
          this, "commentLabel", QRect(112, 32, int(kCommentWidth), int(GuideCellParts::kMinimumHeight)), commentFont(),
          Qt::black, kLineBreak))
{
}

void GuideCommentCell::updateWithGuide(const std::shared_ptr<VKComment> &comment)
{
    // A null comment leaves the cell showing whatever it showed before.
    if (!comment)
        return;
    comment_ = comment;
    platform::net::ImageCache::setImage(userIconView_, comment->userAvatar,
                                        platform::ui::Images::named(QStringLiteral("defaultHeaderIcon")));
    userNameLabel_->setText(nameAndDate(*comment));
    const QString shown = trimmedOfSpacesAndTabs(comment->content);
    commentLabel_->setText(shown);
    // The height follows the trimmed text and is never below kMinimumHeight, so a short comment
    // keeps one line's frame.
    GuideCellParts::setHeight(commentLabel_, calculateLabelHeightWithString(shown));
}

double GuideCommentCell::calculateLabelHeightWithString(const QString &text)
{
    return GuideCellParts::measuredHeight(text, commentFont(), kCommentWidth, kLineBreak);
}

// The row is measured on the text as written, spaces included.
double GuideCommentCell::calculateCellHeightByGuide(const std::shared_ptr<VKComment> &comment)
{
    const double height = calculateLabelHeightWithString(comment ? comment->content : QString());
    // An empty or one-line comment measures 20, which is below kTallComment, so its row is 79, the
    // picture's height. A text measuring 54 gives a row of 54 + 42 = 96.
    return height >= kTallComment ? height + kRowBelowComment : kPictureRow;
}
