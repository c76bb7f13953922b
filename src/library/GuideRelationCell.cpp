/*
 * Lays out a related guide's row: a cover in a white frame, the name, the download count, and a
 * brief cut to at most three whole lines. updateWithGuide sizes the brief label with
 * calculateLabelHeightWithString. It then fits the text to that height with fittedText, which lays
 * the text out with QTextLayout and elides the last line shown. setHighlighted recolours only the
 * back view.
 */
#include "library/GuideRelationCell.h"

#include "core/ShownCount.h"
#include "core/VKColorUtils.h"
#include "core/VKGuide.h"
#include "library/GuideCellParts.h"
#include "platform/foundation/Value.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTextLayout>

using platform::ui::Fonts;

namespace {

constexpr auto kLineBreak = platform::ui::LineBreakMode::ByWordWrapping;

constexpr double kBriefWidth = 500;
// Up to three lines of the brief, beside the cover.
constexpr double kBriefHeightLimit = 60;
constexpr double kRowBelowBrief = 90;
constexpr double kRow = 150;
constexpr int kBriefStartHeight = 75;
constexpr int kBriefLines = 3;

QFont briefFont()
{
    return Fonts::systemFont(15);
}

QLabel *coverView(QWidget *parent)
{
    auto *cover = new QLabel(parent);
    cover->setObjectName(QStringLiteral("guideIconView"));
    cover->setGeometry(30, 15, 80, 120);
    cover->setScaledContents(true);
    return cover;
}

// The text in the whole lines a label of this size shows, at most maxLines:
// what does not fit ends in an ellipsis on the last line shown, so that no
// line is cut through. At least the first line shows.
QString fittedText(const QString &text, const QFont &font, double width, double height, int maxLines)
{
    QString laidOut = text;
    // QTextLayout breaks lines at the line separator. The swap is one character for one, so
    // positions in laidOut also hold for text, which the final text.left relies on.
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    layout.setTextOption(QTextOption(Qt::AlignLeft));
    layout.beginLayout();
    double bottom = 0;
    int lines = 0;
    qsizetype lastLineStart = 0;
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The first line is always taken, even when it is taller than height. A later line stops
        // the loop once maxLines lines are taken or once it would pass height.
        if (lines > 0 && (lines == maxLines || bottom + line.height() > height)) {
            fits = false;
            break;
        }
        lastLineStart = line.textStart();
        bottom += line.height();
        ++lines;
    }
    layout.endLayout();
    if (fits)
        return text;
    // Say three lines are allowed and four are laid out. lastLineStart is then the start of the
    // third line, and the first two lines stay as written. The rest, with its line breaks turned
    // into spaces, is elided to one line's width.
    const QString rest = laidOut.mid(lastLineStart).replace(QChar::LineSeparator, u' ');
    return text.left(lastLineStart) + QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
}

} // namespace

GuideRelationCell::GuideRelationCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , backView_(new QWidget(this))
{
    backView_->setObjectName(QStringLiteral("backView"));
    // Made first, so it lies beneath every other child; it starts one point above the row and is
    // as tall as kRow.
    backView_->setGeometry(0, -1, 649, 150);
    // The 86 x 126 frame surrounds the 80 x 120 cover by 3 points on each side; it is made before
    // the cover so it lies under it.
    GuideCellParts::whiteFrame(this, "shadowView", QRect(27, 12, 86, 126), 0);
    guideIconView_ = coverView(this);
    guideNameLabel_ = GuideCellParts::shadowedLabel(this, "guideNameLabel", QRect(130, 20, 200, 20),
                                                    Fonts::boldSystemFont(16), Qt::black);
    dowloadTimesLabel_ =
        platform::ui::Label::add(this, "dowloadTimesLabel", QRect(130, 45, 500, 20), Fonts::systemFont(15),
                                 VKColorUtils::parseColorFromRGB(QStringLiteral("#66aa99")));
    // kBriefStartHeight holds only until updateWithGuide sets the measured height.
    guideBriefLabel_ =
        GuideCellParts::wrappingLabel(this, "guideBriefLabel", QRect(130, 68, int(kBriefWidth), kBriefStartHeight),
                                      briefFont(), GuideCellParts::grey(), kLineBreak);
    // A brief cut to the label's lines starts at its top.
    guideBriefLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void GuideRelationCell::updateWithGuide(const std::shared_ptr<VKGuide> &guide)
{
    if (!guide)
        return;
    guide_ = guide;
    platform::net::ImageCache::setImage(guideIconView_, guide->tileCoverUrl(),
                                        platform::ui::Images::named(QStringLiteral("defaultbook")),
                                        platform::net::ImageCache::Decode::ToFitView);
    guideNameLabel_->setText(guide->guideName);
    dowloadTimesLabel_->setText(
        QStringLiteral("下载次数：")
        + ShownCount::text(platform::foundation::intValue(guide->guideDownloadCount), ShownCount::kDownloadsMost));
    // The height is kept within [20, 60]. setHeight rounds it up, and fittedText then fills the
    // label's whole-point height.
    const double height = calculateLabelHeightWithString(guide->guideBriefInfo);
    GuideCellParts::setHeight(guideBriefLabel_, height);
    guideBriefLabel_->setText(
        fittedText(guide->guideBriefInfo, briefFont(), kBriefWidth, guideBriefLabel_->height(), kBriefLines));
}

double GuideRelationCell::calculateLabelHeightWithString(const QString &text)
{
    return GuideCellParts::measuredHeight(text, briefFont(), kBriefWidth, kLineBreak, kBriefHeightLimit);
}

// Every row is as tall: the brief never outgrows the cover beside it.
double GuideRelationCell::calculateCellHeightByGuide(const std::shared_ptr<VKGuide> &guide)
{
    const double height = calculateLabelHeightWithString(guide ? guide->guideBriefInfo : QString());
    // The label height never passes kBriefHeightLimit, so only a brief at that limit takes the
    // first branch, and 60 + 90 equals kRow.
    return height >= kBriefHeightLimit ? height + kRowBelowBrief : kRow;
}

void GuideRelationCell::setHighlighted(bool highlighted, bool animated)
{
    TableViewCell::setHighlighted(highlighted, animated);
    // A pressed row turns its back view translucent blue; any other row gets the light grey.
    platform::ui::View::setBackgroundColor(
        backView_, highlighted ? QColor::fromRgbF(45 / 255.0, 158 / 255.0, 216 / 255.0, 0.3) : QColor(240, 240, 240));
}
