#pragma once

#include "platform/ui/StretchableImage.h"

#include <QWidget>

#include <optional>

namespace platform::ui {

// Shows one image filling its frame (nine-patch when the image has cap
// insets). Like a picture, it takes no presses: they reach what lies beneath.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const StretchableImage &image, QWidget *parent = nullptr);
    // The named image (Images::named) filling frame, as Label::add makes labels.
    // The image is taken when first painted or asked for, so that one still
    // being drawn ahead holds up nothing before then.
    static ImageView *add(QWidget *parent, const char *name, const QString &image, const QRect &frame);

    const StretchableImage &image() const;
    // An image view that takes presses keeps them from what lies beneath and
    // lets its subviews have theirs.
    void setUserInteractionEnabled(bool enabled);
    void setImage(const StretchableImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable StretchableImage image_;
    mutable std::optional<QString> namedImage_;
};

} // namespace platform::ui
