#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

// The POI panel's first row, holding the header without owning it: when the
// table lets the cell go, the header leaves it, hidden, for its owner (the
// panel) to show again or delete.
class PoiHeaderCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    using TableViewCell::TableViewCell;
    ~PoiHeaderCell() override;

    void hold(QWidget *view);

private:
    QPointer<QWidget> view_;
};
