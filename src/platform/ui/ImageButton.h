#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/StretchableImage.h"

#include <QPixmap>

#include <map>

namespace platform::ui {

// A button drawn from images: a background image filling it and an image
// centred at its own size, each chosen by state. A state without an image of
// its own shows the normal one.
class ImageButton : public Control {
    Q_OBJECT
public:
    enum class State { Normal, Highlighted, Selected };

    explicit ImageButton(QWidget *parent = nullptr);

    void setImage(const QPixmap &image, State state = State::Normal);
    void setBackgroundImage(const StretchableImage &image, State state = State::Normal);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // Highlighted while pressed, else selected or normal.
    State state() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    template <class Image>
    static const Image &forState(const std::map<State, Image> &images, State state);

    std::map<State, QPixmap> images_;
    std::map<State, StretchableImage> backgrounds_;
    bool selected_ = false;
};

} // namespace platform::ui
