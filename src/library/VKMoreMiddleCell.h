#pragma once

#include "platform/ui/TableViewCell.h"

// A text row of the more panel (log-in and update) that stands on the
// table's background: the grouped table draws no box behind it.
class VKMoreMiddleCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    explicit VKMoreMiddleCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
};
