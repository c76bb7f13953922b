#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

// A row of the POI panel's tips or summary: the cleaned text on its card.
class PoiDetailTextCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    using TableViewCell::TableViewCell;

    // The label's height for the text: its lines as the label draws them, at
    // most kMaximumLines, and at least one line's frame.
    static double labelHeight(const QString &cleanedText);
    // Replaces what an earlier row showed; height is labelHeight of the text.
    void setText(const QString &cleanedText, double height, const QString &backgroundImage);

private:
    static constexpr int kMaximumLines = 100;

    QPointer<QWidget> box_;
};
