#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

// A row of the POI panel's tips or summary: the cleaned text on its card.
class PoiDetailTextCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    using TableViewCell::TableViewCell;

    // Replaces what an earlier row showed; height is the text's measured height.
    void setText(const QString &cleanedText, double height, const QString &backgroundImage);

private:
    QPointer<QWidget> box_;
};
