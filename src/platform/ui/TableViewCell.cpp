#include "platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPainter>

namespace platform::ui {

namespace {

constexpr int kTextMargin = 10;
const QColor kHighlight(0, 122, 255);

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

void TableViewCell::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    if (selected_ && selectionStyle_ != SelectionStyle::None)
        painter.fillRect(rect(), kHighlight);
    if (separatorColor_.alpha() > 0)
        painter.fillRect(QRect(0, height() - 1, width(), 1), separatorColor_);
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTextLabel();
}

} // namespace platform::ui
