#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPainter;

namespace platform::ui {

// One row of a TableView; the data source makes it and the table owns it
// from then on. A cell with a reuse identifier is pooled when its row leaves
// sight and may come back for another row; one without is let go. Subclasses
// lay their own subviews on it; the default style is a text label.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(QWidget *parent = nullptr);
    explicit TableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return reuseIdentifier_; }

    // The default style's label, made on first use; it fills the cell less a
    // 10-point margin left and right.
    QLabel *textLabel();

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    // The row is pressed; cells that draw their own highlight override it.
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);

    // What the cell shows at its right end; the text label stops short of it.
    enum class AccessoryType { None, DisclosureIndicator };
    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType type);

    // The line along the cell's bottom edge; a transparent colour draws none.
    void setSeparatorColor(const QColor &color);

    // The row's place in its section's group in a grouped table, set by the
    // table; None in a plain one. In a group the cell is shaped as its part
    // of the group: rounded outer corners, clipping its own background and
    // subviews, white unless it has a background of its own, and bordered.
    enum class GroupPosition { None, First, Middle, Last, Only };
    GroupPosition groupPosition() const { return groupPosition_; }
    void setGroupPosition(GroupPosition position);
    // Off: in a group the cell draws no box (fill, border, rounded shape), so
    // its row stands on the table's own background.
    bool drawsGroupBox() const { return drawsGroupBox_; }
    void setDrawsGroupBox(bool draws);

    // A layer over the cell for views that may paint past its row's bottom,
    // by up to bottomOverflow() points (the cell itself is clipped to its
    // row). The table lays it over the row and that far below, above the
    // rows after it; it takes no presses, so those rows keep theirs and only
    // views that need none belong in it. Made on first use, in cell
    // coordinates; it lies on the cell until a table holds the cell.
    QWidget *overflowLayer();
    QWidget *overflowLayerIfAny() const { return overflowLayer_; }
    int bottomOverflow() const { return bottomOverflow_; }
    void setBottomOverflow(int points);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTextLabel();
    void sizeOverflowLayer();
    // The group's rounded rectangle as far as this cell shows it: it runs on
    // past the edges where the group goes on into the next row.
    QRectF groupRect() const;
    void shapeToGroup();
    void drawGroupBorder(QPainter &painter) const;
    void drawDisclosureIndicator(QPainter &painter) const;
    bool inGroupBox() const { return groupPosition_ != GroupPosition::None && drawsGroupBox_; }

    QString reuseIdentifier_;
    QLabel *textLabel_ = nullptr;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
    QColor separatorColor_ = Qt::transparent;
    GroupPosition groupPosition_ = GroupPosition::None;
    bool drawsGroupBox_ = true;
    AccessoryType accessoryType_ = AccessoryType::None;
    QPointer<QWidget> overflowLayer_;
    int bottomOverflow_ = 0;
};

} // namespace platform::ui
