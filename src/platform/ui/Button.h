#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/StretchableImage.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <map>

namespace platform::ui {

// A button drawn from images and a title: a background image filling it, an
// image at its own size and the title's colour, each chosen by state (a state
// without one of its own shows the normal one), and a one-line title with an
// optional shadow. Image and title are centred, side by side when there are both.
class Button : public Control {
    Q_OBJECT
public:
    enum class State { Normal, Highlighted, Disabled, Selected };

    explicit Button(QWidget *parent = nullptr);

    void setImage(const QPixmap &image, State state = State::Normal);
    void setBackgroundImage(const StretchableImage &image, State state = State::Normal);
    // The image shown in state.
    const QPixmap &image(State state = State::Normal) const;

    void setTitle(const QString &title);
    const QString &title() const { return title_; }
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color, State state = State::Normal);
    // The title colour shown in state.
    const QColor &titleColor(State state = State::Normal) const;
    // A shadow is drawn only when its colour is valid.
    void setTitleShadowColor(const QColor &color);
    void setTitleShadowOffset(QPoint offset);

    // What a layer adds around the drawing: a fill under it, rounded corners
    // that clip it and a border over it.
    struct Layer {
        QColor fillColor;
        qreal cornerRadius = 0;
        qreal borderWidth = 0;
        QColor borderColor;
    };
    void setLayer(const Layer &layer);
    const Layer &layer() const { return layer_; }

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // Disabled while not enabled, highlighted while pressed, else selected or normal.
    State state() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    template <class Look>
    static const Look &forState(const std::map<State, Look> &looks, State state);
    void drawTitle(QPainter &painter, const QRect &area) const;
    void drawBorder(QPainter &painter) const;

    std::map<State, QPixmap> images_;
    std::map<State, StretchableImage> backgrounds_;
    Layer layer_;
    bool selected_ = false;
    QString title_;
    QFont titleFont_;
    std::map<State, QColor> titleColors_{{State::Normal, Qt::white}};
    QColor shadowColor_;
    QPoint shadowOffset_;
};

} // namespace platform::ui
