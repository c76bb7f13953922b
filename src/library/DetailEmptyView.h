#pragma once

#include <QWidget>

class QLabel;

namespace platform::ui {
class ImageView;
}

// What the detail panel's table shows under the tabs when the comments or
// related guides are empty: a picture and a line of text, with a thin line
// along its top.
class DetailEmptyView : public QWidget {
    Q_OBJECT
public:
    static constexpr QRect kFrame{0, 525, 649, 300};

    explicit DetailEmptyView(QWidget *parent = nullptr);

    // Shown with the tab's text and picture; the brief tab hides it.
    void showForTab(int tab);
    void setLineVisible(bool visible);

    QLabel *label() const { return label_; }
    platform::ui::ImageView *imageView() const { return image_; }
    platform::ui::ImageView *line() const { return line_; }

private:
    platform::ui::ImageView *image_ = nullptr;
    QLabel *label_ = nullptr;
    platform::ui::ImageView *line_ = nullptr;
};
