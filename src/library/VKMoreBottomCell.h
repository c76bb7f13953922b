#pragma once

#include "platform/ui/TableViewCell.h"

// The more panel's row that opens the full list of other applications: a
// plain cell with a disclosure indicator; the panel sets its text.
class VKMoreBottomCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    explicit VKMoreBottomCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
};
