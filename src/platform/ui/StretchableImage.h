#pragma once

#include <QMargins>
#include <QPixmap>

class QPainter;

namespace platform::ui {

// A picture drawn nine-patch: its corners (the cap insets) keep their size,
// its edges stretch along their length and its middle both ways. With no cap
// insets it is simply scaled to the target.
class StretchableImage {
public:
    StretchableImage() = default;
    StretchableImage(QPixmap pixmap, QMargins capInsets = {});
    // Capped the tablet's way, by a left and a top cap: the one column right
    // of the left cap and the one row below the top cap stretch, the rest
    // keeps its size; a cap of 0 stretches the whole picture that way.
    static StretchableImage withLeftAndTopCaps(QPixmap pixmap, int leftCapWidth, int topCapHeight);

    bool isNull() const { return pixmap_.isNull(); }
    QSize size() const { return pixmap_.size(); }
    const QPixmap &pixmap() const { return pixmap_; }
    QMargins capInsets() const { return capInsets_; }

    void draw(QPainter &painter, const QRect &target) const;

private:
    QPixmap pixmap_;
    QMargins capInsets_;
};

} // namespace platform::ui
