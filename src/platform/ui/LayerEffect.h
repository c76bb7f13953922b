#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPointF>

namespace platform::ui {

// A view's opacity and drop shadow in one graphics effect, since a QWidget
// carries only one. The opacity is set through View::setAlpha, the shadow
// through setShadow; it removes itself when it does nothing,
// so plain views (web views among them) render without an offscreen pass.
class LayerEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    struct Shadow {
        QColor color = Qt::black;
        qreal opacity = 0; // 0: no shadow
        qreal blurRadius = 3;
        QPointF offset{0, -3};
    };

    static void setOpacity(QWidget *view, qreal opacity);
    static qreal opacity(const QWidget *view);
    static void setShadow(QWidget *view, const Shadow &shadow);

protected:
    QRectF boundingRectFor(const QRectF &rect) const override;
    void draw(QPainter *painter) override;

private:
    explicit LayerEffect(QObject *parent)
        : QGraphicsEffect(parent)
    {
    }
    static LayerEffect *find(const QWidget *view);
    static LayerEffect *findOrMake(QWidget *view);
    static void dropIfIdle(QWidget *view);
    bool hasShadow() const { return shadow_.opacity > 0; }
    QImage shadowImage(const QPixmap &source) const;

    qreal opacity_ = 1;
    Shadow shadow_;
};

} // namespace platform::ui
