/*
 * Shows one row of the POI base-info card from a three-item list: icon image name, label and
 * value. setBaseInfoArray rebuilds the row each time. clearRow first deletes the last row's views.
 * The value then shows either as wrapped text or, for the address and site labels, as a one-line
 * underlined link button. Finally, addBorders lays the card's edge strips according to the row's
 * index. A tap on the link goes to the delegate, if it still exists.
 */
#include "poi/PoiDetailBaseInfoCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerEffect.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"
#include "platform/ui/WrappingLabel.h"
#include "poi/PoiImages.h"
#include "poi/PoiRichText.h"

#include <QFontMetrics>
#include <QLabel>

#include <cmath>

using platform::ui::Fonts;
using platform::ui::ImageView;
using platform::ui::LineBreakMode;
using platform::ui::TextMeasure;

namespace {

constexpr int kLeft = 57;
constexpr QRect kValueFrame{kLeft, 30, 590, 20};
constexpr double kMinimumLabelHeight = 20;
constexpr double kLabelHeightLimit = 400;
constexpr double kLinkWidthLimit = 548;
constexpr double kLinkHeightLimit = 30;
// A single link row's card reaches this much further down.
constexpr int kLinkOnlyExtra = 5;
const QColor kLinkColor(0, 114, 194);
const QColor kValueColor(100, 100, 100);
const QString kAddressLabel = QStringLiteral("地址:");
const QString kSiteLabel = QStringLiteral("网址:");

QFont valueFont()
{
    return Fonts::fontWithName(QStringLiteral("ArialMT"), 13);
}

QFont linkFont()
{
    return Fonts::fontWithName(QStringLiteral("ArialMT"), 15);
}

// A row with fewer than three items gives an empty value.
QString valueOf(const QStringList &row)
{
    return row.value(2);
}

ImageView *border(QWidget *parent, const char *name, const QString &image, const QRect &frame)
{
    return ImageView::add(parent, name, PoiImages::baseName(image), frame);
}

} // namespace

PoiDetailBaseInfoCell::PoiDetailBaseInfoCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("poiDetaileInfoCell"));
    imgIconView_ = new ImageView(this);
    imgIconView_->setObjectName(QStringLiteral("poiInfoIcon"));
    imgIconView_->setGeometry(27, 10, 20, 20);
    nameLabel_ =
        platform::ui::Label::add(this, "poiInfoName", {kLeft, 10, 200, 20}, Fonts::boldSystemFont(14), Qt::black);
    platform::ui::LayerEffect::setShadow(nameLabel_, {Qt::white, 1, 0, QPointF(0, 1)});
    // The value's last line reaches past the cell's height into the empty top
    // of the next row, and shows there.
    valueLabel_ = platform::ui::Label::addWrapped(overflowLayer(), "poiInfoValue", kValueFrame, valueFont(),
                                                  kValueColor, LineBreakMode::ByWordWrapping);
    linkButton_ = new platform::ui::Button(this);
    linkButton_->setObjectName(QStringLiteral("poiInfoLink"));
    linkButton_->setGeometry(kLeft, 30, 500, 40);
    linkButton_->setTitleFont(linkFont());
    linkButton_->setTitleColor(kLinkColor);
    // Stays hidden until showLink; a tap runs doAction.
    linkButton_->hide();
    connect(linkButton_, &platform::ui::Control::tapped, this, &PoiDetailBaseInfoCell::doAction);
}

bool PoiDetailBaseInfoCell::isLinkRow(const QStringList &row)
{
    const QString label = row.value(1);
    return label == kAddressLabel || label == kSiteLabel;
}

QString PoiDetailBaseInfoCell::deleteRichText(const QString &text)
{
    return PoiRichText::cellText(text);
}

double PoiDetailBaseInfoCell::calculateLabelHeightWithString(const QString &text)
{
    // Measured at the value's 590 width, with 400 passed as the height limit; the result is never
    // under 20.
    const double height = TextMeasure::sizeWithFont(text, valueFont(), kValueFrame.width(),
                                                    LineBreakMode::ByWordWrapping, kLabelHeightLimit)
                              .height();
    return std::max(kMinimumLabelHeight, height);
}

double PoiDetailBaseInfoCell::calculateCellHeightByArray(const QStringList &row)
{
    // Measures the value as PoiRichText::measuredText gives it. Below 25 the row is 45 high; from
    // 25 up it is the label plus 25. So a 20-high value gives 45, and a 34-high one gives 59.
    const double labelHeight = calculateLabelHeightWithString(PoiRichText::measuredText(valueOf(row)));
    return labelHeight >= 25 ? labelHeight + 25 : 45;
}

void PoiDetailBaseInfoCell::setBaseInfoArray(const QStringList &row, int index)
{
    clearRow();
    cellInfoArray_ = row;
    index_ = index;
    imgIconView_->setImage(PoiImages::named(row.value(0)));
    nameLabel_->setText(row.value(1));
    if (isLinkRow(row))
        showLink(valueOf(row));
    else
        showValue(deleteRichText(valueOf(row)));
    // The overflow is how far the overflow layer's content reaches below the row. For example, a
    // value label at y 30 and 20 high ends at 50, so a 45-high row overflows by 5.
    const int c = int(std::ceil(calculateCellHeightByArray(row)));
    addBorders(c);
    setBottomOverflow(overflowLayer()->childrenRect().bottom() + 1 - c);
}

void PoiDetailBaseInfoCell::setCard(const QRect &frame)
{
    // Deleting the previous card first keeps one card per cell; lowering it keeps the icon, labels
    // and borders drawn above it.
    delete card_;
    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("poiInfoCard"));
    card_->setGeometry(frame);
    platform::ui::View::setBackgroundColor(card_, Qt::white);
    card_->lower();
    card_->show();
}

void PoiDetailBaseInfoCell::doAction()
{
    // Does nothing when the delegate is unset or gone.
    PoiDetailBaseInfoCellDelegate *delegate = delegate_.get();
    if (!delegate)
        return;
    const QString label = cellInfoArray_.value(1);
    if (label == kAddressLabel)
        delegate->getPoilistInfoAndTurnToMap();
    else if (label == kSiteLabel)
        delegate->goWeb(valueOf(cellInfoArray_));
}

void PoiDetailBaseInfoCell::clearRow()
{
    // The QPointers read null for views already destroyed, and deleting null does nothing.
    for (const QPointer<QWidget> &view : std::as_const(rowViews_))
        delete view;
    rowViews_.clear();
    valueLabel_->clear();
    // The label goes back to its one-line frame and shows; showLink hides it again for link rows.
    valueLabel_->setGeometry(kValueFrame);
    valueLabel_->show();
    linkButton_->setTitle({});
    linkButton_->hide();
}

void PoiDetailBaseInfoCell::showLink(const QString &text)
{
    // One line: a text wider than the link is cut short at its end.
    const QString shown = platform::ui::Label::elided(text, linkFont(), int(kLinkWidthLimit), Qt::ElideRight);
    // The width is the shown text's measured width, so the button and underline end with the text,
    // at most 548 wide.
    const int width = int(std::ceil(
        TextMeasure::sizeWithFont(shown, linkFont(), kLinkWidthLimit, LineBreakMode::ByWordWrapping, kLinkHeightLimit)
            .width()));
    linkButton_->setTitle(QFontMetrics(linkFont()).elidedText(shown, Qt::ElideRight, width));
    // A link in the only row sits 5 lower: at 33 instead of 28.
    const int y = index_ == kOnlyRow ? 28 + kLinkOnlyExtra : 28;
    linkButton_->setGeometry(kLeft, y, width, 20);
    linkButton_->show();
    linkButton_->raise();
    // The underline lies in the overflow layer, one point high, just under the 20-high title. It
    // is deleted with the row's other views.
    QWidget *underline = addRowView(new QWidget(overflowLayer()));
    underline->setObjectName(QStringLiteral("poiInfoUnderline"));
    platform::ui::View::setTag(underline, kUnderlineTag);
    underline->setGeometry(kLeft, y + 20, width, 1);
    platform::ui::View::setBackgroundColor(underline, kLinkColor);
    valueLabel_->hide();
}

void PoiDetailBaseInfoCell::showValue(const QString &text)
{
    valueLabel_->setText(text);
    // Sized to the measured height so all wrapped lines fit; the last ones may reach past the row.
    valueLabel_->setGeometry(kValueFrame.x(), kValueFrame.y(), kValueFrame.width(),
                             int(std::ceil(calculateLabelHeightWithString(text))));
}

void PoiDetailBaseInfoCell::addBorders(double cellHeight)
{
    const int c = int(std::ceil(cellHeight));
    const bool closes = index_ == kOnlyRow || index_ == kLastRow;
    // Closing rows get 10 more below the measured height, or 15 for an only row holding a link.
    // For c 45 that makes 55-high sides and a bottom strip at y 53.
    const int extra = !closes ? 0 : index_ == kOnlyRow && isLinkRow(cellInfoArray_) ? 10 + kLinkOnlyExtra : 10;
    const int sideHeight = c + extra;
    addRowView(border(this, "poiInfoBorderLeft", QStringLiteral("poi_baseinfo_layer_left"), {18, 0, 2, sideHeight}));
    addRowView(border(this, "poiInfoBorderRight", QStringLiteral("poi_baseinfo_layer_right"), {648, 0, 2, sideHeight}));
    // The borders keep within the row: the top border lies in the row's
    // first two points and the bottom one in the last two of a closing row.
    if (index_ == 0 || index_ == kOnlyRow)
        addRowView(border(this, "poiInfoBorderTop", QStringLiteral("poi_baseinfo_layer_top.png"), {18, 0, 631, 2}));
    if (closes)
        addRowView(border(this, "poiInfoBorderBottom", QStringLiteral("poi_baseinfo_layer_btm@2x.png"),
                          {18, c + 10 - 2, 631, 2}));
}

QWidget *PoiDetailBaseInfoCell::addRowView(QWidget *view)
{
    // Tracked so that clearRow deletes it when the cell takes its next row.
    rowViews_.append(view);
    view->show();
    return view;
}
