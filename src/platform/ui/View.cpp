#include "platform/ui/View.h"

#include "platform/ui/LayerEffect.h"
#include "platform/ui/ViewController.h"

#include <QPixmap>

namespace platform::ui {

namespace {
constexpr const char *kTagProperty = "tj_tag";
// Set while the view lets presses through because it is all but invisible.
constexpr const char *kFadedProperty = "tj_faded";
// Below this alpha a view takes no presses, as on the tablet.
constexpr qreal kMinimumTouchAlpha = 0.01;
constexpr const char *kLeftOutOfPictures = "tj_leftOutOfPictures";
} // namespace

void View::setTag(QWidget *view, int tag)
{
    view->setProperty(kTagProperty, tag);
}

int View::tag(const QWidget *view)
{
    return view->property(kTagProperty).toInt();
}

QWidget *View::viewWithTag(QWidget *root, int tag)
{
    if (!root)
        return nullptr;
    if (View::tag(root) == tag)
        return root;
    // A widget's children are kept in stacking order: raise() moves to the end.
    for (QObject *child : root->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget)
            continue;
        if (QWidget *found = viewWithTag(widget, tag))
            return found;
    }
    return nullptr;
}

void View::addSubview(QWidget *parent, QWidget *view)
{
    if (view->parentWidget() != parent)
        view->setParent(parent);
    view->raise();
    view->show();
}

void View::removeFromSuperview(QWidget *view)
{
    if (!view)
        return;
    ViewController *controller = ViewController::owning(view);
    if (controller)
        controller->setOnScreen(false);
    // Detached now so that a tag lookup no longer finds it before deletion;
    // a controller's view stays its controller's.
    view->hide();
    view->setParent(nullptr);
    if (!controller)
        view->deleteLater();
}

bool View::removeViewWithTag(QWidget *root, int tag)
{
    QWidget *view = viewWithTag(root, tag);
    if (!view)
        return false;
    removeFromSuperview(view);
    return true;
}

void View::setAlpha(QWidget *view, qreal alpha)
{
    LayerEffect::setOpacity(view, alpha);
    // Only the mark set here is cleared: a view transparent to presses for
    // another reason stays so.
    const bool faded = alpha < kMinimumTouchAlpha;
    const bool marked = view->property(kFadedProperty).toBool();
    if (faded == marked || (faded && view->testAttribute(Qt::WA_TransparentForMouseEvents)))
        return;
    view->setProperty(kFadedProperty, faded);
    view->setAttribute(Qt::WA_TransparentForMouseEvents, faded);
}

qreal View::alpha(const QWidget *view)
{
    return LayerEffect::opacity(view);
}

void View::setBackgroundColor(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setAutoFillBackground(color.alpha() > 0);
}

void View::setBackgroundPattern(QWidget *view, const QPixmap &picture)
{
    if (picture.isNull()) {
        setBackgroundColor(view, Qt::transparent);
        return;
    }
    QPalette palette = view->palette();
    palette.setBrush(QPalette::Window, QBrush(picture));
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

QPixmap View::picture(QWidget *view)
{
    const qreal ratio = view->devicePixelRatioF();
    QPixmap picture(view->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // Hidden while drawn: render() draws every visible subview.
    QList<QWidget *> leftOut;
    for (QWidget *subview : view->findChildren<QWidget *>())
        if (subview->property(kLeftOutOfPictures).toBool() && subview->isVisibleTo(view))
            leftOut << subview;
    for (QWidget *subview : std::as_const(leftOut))
        subview->setVisible(false);
    view->render(&picture, {}, {}, QWidget::DrawChildren);
    for (QWidget *subview : std::as_const(leftOut))
        subview->setVisible(true);
    return picture;
}

void View::leaveOutOfPictures(QWidget *view)
{
    view->setProperty(kLeftOutOfPictures, true);
}

} // namespace platform::ui
