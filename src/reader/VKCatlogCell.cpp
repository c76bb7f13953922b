/*
 * Builds one catalogue table cell from two labels and a hidden mark image, each at a fixed frame,
 * and fills the labels from a CatalogueRow. titleLabel_ shows the page text and catLogLabel_ the
 * title. The highlight and normal states only change the text colour of both labels through their
 * palettes. The icon is shown or hidden on its own, so either colour can go with either icon
 * state.
 */
#include "reader/VKCatlogCell.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"
#include "platform/ui/WrappingLabel.h"
#include "reader/CatalogueRows.h"

#include <QLabel>

#include <initializer_list>

using platform::ui::LineBreakMode;
using platform::ui::View;
using platform::ui::WrappingLabel;

namespace {

constexpr qreal fontSize = 15;
const QColor highlightColor(255, 128, 0);

// Shared setup for both labels: a 15-point system font, left-aligned and vertically centred, and
// plain text so a title is never read as markup.
template <class LabelType>
LabelType *setUpLabel(LabelType *label, const QRect &frame, const char *name)
{
    label->setObjectName(name);
    label->setGeometry(frame);
    label->setFont(platform::ui::Fonts::systemFont(fontSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

VKCatlogCell::VKCatlogCell(QWidget *parent)
    : TableViewCell(parent)
    , titleLabel_(setUpLabel(new QLabel(this), {30, 7, 70, 25}, "pageLabel"))
    , catLogLabel_(setUpLabel(new WrappingLabel(LineBreakMode::ByWordWrapping, this), {91, 8, 220, 25}, "titleLabel"))
    , iconView_(new platform::ui::ImageView(platform::ui::Images::named(QStringLiteral("mark_Y")), this))
{
    View::setBackgroundColor(this, QColor::fromRgbF(0.5, 0.5, 0.5));
    catLogLabel_->setNumberOfLines(2);
    iconView_->setObjectName("markView");
    iconView_->setGeometry(4, 8, 25, 25);
    iconView_->hide();
    // The text colour is set once here so a new cell starts in the normal, black state.
    showNormal();
}

void VKCatlogCell::updateWithCatLog(const CatalogueRow &row)
{
    titleLabel_->setText(row.pageText);
    // Only the height changes. It comes from the row's precomputed labelHeight rounded to whole
    // pixels (24.6 becomes 25), and the width is kept.
    catLogLabel_->resize(catLogLabel_->width(), qRound(row.labelHeight));
    catLogLabel_->setText(row.titleText);
}

void VKCatlogCell::showHighlight()
{
    setTextColor(highlightColor);
}

void VKCatlogCell::showNormal()
{
    setTextColor(Qt::black);
}

void VKCatlogCell::showIcon()
{
    iconView_->show();
}

void VKCatlogCell::hideIcon()
{
    iconView_->hide();
}

void VKCatlogCell::setTextColor(const QColor &color)
{
    // WindowText is the palette role a QLabel draws its text with. The WrappingLabel is handled
    // through the same QLabel pointer.
    for (QLabel *label : std::initializer_list<QLabel *>{titleLabel_, catLogLabel_}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
}
