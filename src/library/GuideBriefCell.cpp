/*
 * Shows a guide's brief in a detail-panel row under a fixed title, with the brief label sized to
 * its measured text; the static methods give the row height before a cell is bound.
 */
#include "library/GuideBriefCell.h"

#include "core/VKGuide.h"
#include "library/GuideCellParts.h"
#include "platform/ui/Fonts.h"

#include <QLabel>

using platform::ui::Fonts;

namespace {

constexpr double kBriefWidth = 590;
constexpr double kRowBelowBrief = 45;

} // namespace

GuideBriefCell::GuideBriefCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , briefLabel_(GuideCellParts::wrappingLabel(this, "briefLabel",
                                                QRect(30, 35, int(kBriefWidth), int(GuideCellParts::kMinimumHeight)),
                                                GuideCellParts::arialFont(), GuideCellParts::grey()))
{
    // The title is the same for every guide, so it is set once here and no field keeps it.
    QLabel *title =
        GuideCellParts::shadowedLabel(this, "titleLabel", QRect(30, 10, 300, 24), Fonts::boldSystemFont(16), Qt::black);
    title->setText(QStringLiteral("途笺简介"));
}

void GuideBriefCell::updateWithGuide(const std::shared_ptr<VKGuide> &guide)
{
    if (!guide)
        return;
    guide_ = guide;
    briefLabel_->setText(guide->guideBriefInfo);
    GuideCellParts::setHeight(briefLabel_, calculateLabelHeightWithString(guide->guideBriefInfo));
}

// Measured in the font the label draws, so that a long brief is never cut.
double GuideBriefCell::calculateLabelHeightWithString(const QString &text)
{
    // The text is measured with character wrapping at the brief's width.
    return GuideCellParts::measuredHeight(text, GuideCellParts::arialFont(), kBriefWidth,
                                          platform::ui::LineBreakMode::ByCharWrapping);
}

double GuideBriefCell::calculateCellHeightByGuide(const std::shared_ptr<VKGuide> &guide)
{
    // A brief measuring 100 points gives a 145-point row; a null guide measures an empty brief.
    return calculateLabelHeightWithString(guide ? guide->guideBriefInfo : QString()) + kRowBelowBrief;
}
