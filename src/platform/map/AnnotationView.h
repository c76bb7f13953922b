#pragma once

#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform::map {

class Annotation;

// The view that shows an annotation on a map: an image, or a content widget
// of the caller's (a subclass builds its controls into contentView()). Its
// centre stands on the annotation's coordinate, moved by centerOffset.
// Presses that no child control takes go to the map: a tap selects the
// annotation, a drag pans the map.
class AnnotationView : public QWidget {
    Q_OBJECT
public:
    AnnotationView(std::shared_ptr<Annotation> annotation, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~AnnotationView() override;

    const std::shared_ptr<Annotation> &annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }
    const QString &reuseIdentifier() const { return reuseIdentifier_; }

    // The view takes the image's size (in points).
    void setImage(const QPixmap &image);
    const QPixmap &image() const { return image_; }
    // The widget that holds the caller's content, filling the view; sized
    // with setContentSize.
    QWidget *contentView();
    void setContentSize(const QSize &size);
    QSize contentSize() const { return contentSize_; }

    // Screen points from the coordinate's point to the view's centre.
    void setCenterOffset(const QPointF &offset);
    QPointF centerOffset() const { return centerOffset_; }

    // Turns and scales the view about its centre (rotation clockwise on screen
    // for positive angles); a translation in the transform moves that point,
    // so scale s about the middle of the bottom edge is
    // QTransform::fromTranslate(0, (1 - s) * height / 2).scale(s, s).
    // While it is not the identity the view is drawn from a picture of its
    // content, which then takes no presses.
    void setTransform(const QTransform &transform);
    const QTransform &transform() const { return transform_; }

    bool isSelected() const { return selected_; }

    // The map's own views: a plain marker, and the dot of the user's position.
    static QPixmap markerImage();
    static QPixmap userLocationImage();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class MapView;
    void setSelected(bool selected) { selected_ = selected; }
    // Places the view with its centre at point (plus the offset).
    void placeAt(const QPointF &point);

    std::shared_ptr<Annotation> annotation_;
    QString reuseIdentifier_;
    QPixmap image_;
    // The content as it stood when the transform left the identity.
    QPixmap snapshot_;
    QPointer<QWidget> content_;
    QSize contentSize_;
    QPointF centerOffset_;
    QTransform transform_;
    QPointF anchor_;
    bool selected_ = false;
};

} // namespace platform::map
