#include "platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace platform::ui {

namespace {

constexpr int kTextMargin = 10;
const QColor kHighlight(0, 122, 255);
constexpr qreal kGroupCornerRadius = 8;
const QColor kGroupBorder(178, 178, 178);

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

void TableViewCell::placeTextLabel()
{
    if (textLabel_)
        textLabel_->setGeometry(rect().adjusted(kTextMargin, 0, -kTextMargin, 0));
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    selectionStyle_ = style;
    update();
}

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

void TableViewCell::setSeparatorColor(const QColor &color)
{
    separatorColor_ = color;
    update();
}

void TableViewCell::setGroupPosition(GroupPosition position)
{
    if (position == groupPosition_)
        return;
    groupPosition_ = position;
    shapeToGroup();
    update();
}

QRectF TableViewCell::groupRect() const
{
    const bool roundTop = groupPosition_ == GroupPosition::First || groupPosition_ == GroupPosition::Only;
    const bool roundBottom = groupPosition_ == GroupPosition::Last || groupPosition_ == GroupPosition::Only;
    const qreal past = kGroupCornerRadius + 1;
    return QRectF(rect()).adjusted(0, roundTop ? 0 : -past, 0, roundBottom ? 0 : past);
}

void TableViewCell::shapeToGroup()
{
    // A mask, not a clip in paintEvent: it also keeps the cell's own filled
    // background and its subviews inside the rounded corners.
    if (groupPosition_ != GroupPosition::None)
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
    painter.drawPath(roundedRect(groupRect().adjusted(0.5, 0.5, -0.5, -0.5)));
    painter.restore();
}

void TableViewCell::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const bool grouped = groupPosition_ != GroupPosition::None;
    if (grouped && !autoFillBackground())
        painter.fillRect(rect(), Qt::white);
    if (selected_ && selectionStyle_ != SelectionStyle::None)
        painter.fillRect(rect(), kHighlight);
    if (separatorColor_.alpha() > 0)
        painter.fillRect(QRect(0, height() - 1, width(), 1), separatorColor_);
    if (grouped)
        drawGroupBorder(painter);
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTextLabel();
    shapeToGroup();
}

} // namespace platform::ui
