#pragma once

#include "platform/ui/ImageView.h"

class QLabel;

// The home screen's count of downloaded guides that have a newer edition: a
// red circle with the count, beside the downloaded row of the sidebar.
class HomeUpdateBadge : public platform::ui::ImageView {
    Q_OBJECT
public:
    static constexpr int kSide = 20;
    static constexpr int kLeft = 136;
    static constexpr int kMaxShown = 99;

    // Hidden until it has a count to show.
    explicit HomeUpdateBadge(QWidget *parent = nullptr);

    QLabel *numberLabel() const { return numberLabel_; }
    // Shows the count, or hides the badge at 0.
    void showCount(qsizetype count);

    // "%d", capped at kMaxShown.
    static QString text(qsizetype count);
    // The badge's frame for the downloaded row's frame in the sidebar.
    static QRect frameOnRow(const QRect &rowRect);

private:
    QLabel *numberLabel_;
};
