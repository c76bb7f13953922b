/*
 * Draws one table row and keeps its parts in step with its size. The text label and the overflow
 * layer are made only on first use, and each resize places the label, reshapes the mask and
 * resizes the layer again. Group position and drawsGroupBox together decide inGroupBox(), and that
 * drives three things: the rounded mask, the white fill and the border. Painting goes in layers
 * from bottom to top: the group fill, the selection, the separator, the chevron and then the
 * border, so the border stays visible over a selected row.
 */
#include "platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr int kTextMargin = 10;
const QColor kHighlight(0, 122, 255);
constexpr qreal kGroupCornerRadius = 8;
const QColor kGroupBorder(178, 178, 178);
// The disclosure chevron: its box, its distance from the right edge, its colour.
constexpr QSizeF kChevron(7, 12);
constexpr int kChevronRight = 15;
constexpr int kAccessoryWidth = 30;
const QColor kChevronColour(128, 128, 128);

// The same 8-point radius shapes both the mask and the border, so the border's curve follows the
// clipped corners.
QPainterPath roundedRect(const QRectF &rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, kGroupCornerRadius, kGroupCornerRadius);
    return path;
}

} // namespace

TableViewCell::TableViewCell(QWidget *parent)
    : QWidget(parent)
{
}

TableViewCell::TableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent)
    , reuseIdentifier_(reuseIdentifier)
{
}

// The layer is deleted with the cell even after the table has moved it out from under the cell.
TableViewCell::~TableViewCell()
{
    // A table holding the cell keeps the layer in its content, beside the cell.
    delete overflowLayer_;
}

QWidget *TableViewCell::overflowLayer()
{
    if (!overflowLayer_) {
        overflowLayer_ = new QWidget(this);
        overflowLayer_->setObjectName(QStringLiteral("overflowLayer"));
        // Presses pass through the layer to the rows it covers.
        overflowLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
        sizeOverflowLayer();
        overflowLayer_->show();
    }
    return overflowLayer_;
}

void TableViewCell::setBottomOverflow(int points)
{
    // A negative overflow counts as zero.
    bottomOverflow_ = std::max(0, points);
    sizeOverflowLayer();
}

void TableViewCell::sizeOverflowLayer()
{
    // Where it stands is the table's to say once it holds the cell.
    if (overflowLayer_)
        overflowLayer_->resize(width(), height() + bottomOverflow_);
}

QLabel *TableViewCell::textLabel()
{
    if (!textLabel_) {
        textLabel_ = new QLabel(this);
        // Row texts come from guides and users: never rich text.
        textLabel_->setTextFormat(Qt::PlainText);
        placeTextLabel();
        textLabel_->show();
    }
    return textLabel_;
}

// The label gives up 30 more points on the right for any accessory. For example, a 320-wide cell
// with a chevron puts the label from x 10 to x 280, 270 points wide.
void TableViewCell::placeTextLabel()
{
    if (textLabel_)
        textLabel_->setGeometry(rect().adjusted(
            kTextMargin, 0, -kTextMargin - (accessoryType_ == AccessoryType::None ? 0 : kAccessoryWidth), 0));
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    selectionStyle_ = style;
    update();
}

// Only the flag changes here and nothing is repainted; subclasses that draw a highlight override
// this.
void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    Q_UNUSED(animated);
    highlighted_ = highlighted;
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    Q_UNUSED(animated);
    selected_ = selected;
    update();
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    accessoryType_ = type;
    placeTextLabel();
    update();
}

void TableViewCell::setSeparatorColor(const QColor &color)
{
    separatorColor_ = color;
    update();
}

void TableViewCell::setGroupPosition(GroupPosition position)
{
    // Setting the same position again skips the mask rebuild and the repaint.
    if (position == groupPosition_)
        return;
    groupPosition_ = position;
    shapeToGroup();
    update();
}

void TableViewCell::setDrawsGroupBox(bool draws)
{
    if (draws == drawsGroupBox_)
        return;
    drawsGroupBox_ = draws;
    shapeToGroup();
    update();
}

QRectF TableViewCell::groupRect() const
{
    const bool roundTop = groupPosition_ == GroupPosition::First || groupPosition_ == GroupPosition::Only;
    const bool roundBottom = groupPosition_ == GroupPosition::Last || groupPosition_ == GroupPosition::Only;
    // Edges that run on into the next row are pushed one point past the corner radius, so that no
    // curve falls inside this cell. For a Middle cell 44 high, the rectangle becomes y −9 to 53,
    // and only its straight sides cross the cell.
    const qreal past = kGroupCornerRadius + 1;
    return QRectF(rect()).adjusted(0, roundTop ? 0 : -past, 0, roundBottom ? 0 : past);
}

void TableViewCell::shapeToGroup()
{
    // A mask, not a clip in paintEvent: it also keeps the cell's own filled
    // background and its subviews inside the rounded corners.
    if (inGroupBox())
        setMask(QRegion(roundedRect(groupRect()).toFillPolygon().toPolygon()) & QRegion(rect()));
    else if (!mask().isEmpty())
        clearMask();
}

void TableViewCell::drawGroupBorder(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kGroupBorder, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-point inset puts the 1-point pen on pixel centres. A middle row's top and bottom
    // edges fall outside the cell, which leaves only the side lines.
    painter.drawPath(roundedRect(groupRect().adjusted(0.5, 0.5, -0.5, -0.5)));
    painter.restore();
}

void TableViewCell::drawDisclosureIndicator(QPainter &painter) const
{
    // The 7×12 box ends 15 points from the right edge and is centred vertically. In a 44-high cell
    // its top is at (44−12)/2 = 16.
    const QRectF box(QPointF(width() - kChevronRight - kChevron.width(), (height() - kChevron.height()) / 2), kChevron);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kChevronColour, 2.5);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // The chevron is two strokes: from the box's top-left corner to the middle of its right edge,
    // and back to its bottom-left corner.
    painter.drawPolyline(QPolygonF{box.topLeft(), QPointF(box.right(), box.center().y()), box.bottomLeft()});
    painter.restore();
}

void TableViewCell::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const bool grouped = inGroupBox();
    // A background of the cell's own takes the place of the white group fill.
    if (grouped && !autoFillBackground())
        painter.fillRect(rect(), Qt::white);
    if (selected_ && selectionStyle_ != SelectionStyle::None)
        painter.fillRect(rect(), kHighlight);
    // The default separator colour is transparent, so a cell draws no line until its table sets
    // one.
    if (separatorColor_.alpha() > 0)
        painter.fillRect(QRect(0, height() - 1, width(), 1), separatorColor_);
    if (accessoryType_ == AccessoryType::DisclosureIndicator)
        drawDisclosureIndicator(painter);
    if (grouped)
        drawGroupBorder(painter);
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTextLabel();
    shapeToGroup();
    sizeOverflowLayer();
}

} // namespace platform::ui
