#include "core/Toast.h"

#include "core/CoreLogging.h"
#include "platform/foundation/Clock.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/LayerEffect.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"

#include <QDebug>
#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>

using platform::ui::Animation;
using platform::ui::View;

namespace {

constexpr double kFadeSeconds = 0.2;
constexpr int kMargin = 10;
constexpr int kActivitySize = 100;

// Black at 70% with round corners: the background of the toast and the activity box.
class ToastBox : public QWidget {
public:
    explicit ToastBox(const QSize &size) { resize(size); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.7));
        painter.drawRoundedRect(rect(), 10, 10);
    }
};

QWidget *makeViewForMessage(const QWidget *host, const QString &message, bool isShadow)
{
    if (message.isEmpty())
        return nullptr;
    const QFont font = platform::ui::Fonts::boldSystemFont(16);
    const QSize limit(int(host->width() * 0.8), int(host->height() * 0.8));
    const QSizeF measured = platform::ui::TextMeasure::sizeWithFont(
        message, font, limit.width(), platform::ui::LineBreakMode::ByWordWrapping, limit.height());
    const QSize labelSize = measured.toSize().boundedTo(limit) + QSize(40, 30);

    auto *box = new ToastBox(labelSize + QSize(2 * kMargin, 2 * kMargin));
    if (isShadow)
        platform::ui::LayerEffect::setShadow(box, {Qt::black, 0.8, 6, QPointF(4, 4)});
    auto *label = new QLabel(message, box);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet("color: white; background: transparent;");
    label->setGeometry(QRect(QPoint(kMargin, kMargin), labelSize));
    return box;
}

QPointF getPositionFor(const QWidget *host, const QVariant &position, const QSize &toast)
{
    const qreal w = host->width();
    const qreal h = host->height();
    const QPointF bottom(w / 2, h - toast.height() / 2.0 - 10);
    const int type = position.typeId();
    if (type == QMetaType::QPointF || type == QMetaType::QPoint)
        return position.toPointF();
    if (type == QMetaType::QString) {
        const QString name = position.toString();
        auto is = [&name](const char *candidate) { return name.compare(candidate, Qt::CaseInsensitive) == 0; };
        if (is("top"))
            return {w / 2, toast.height() / 2.0 + 10};
        if (is("bottom"))
            return bottom;
        if (is("center"))
            return {w / 2, h / 2};
        if (is("bottomCenter"))
            return {w / 2, h * 7 / 16};
    }
    qCWarning(lcCore) << "invalid position for a toast";
    return bottom;
}

// Marks every toast, on screen or fading out: tags are taken from those that fade.
constexpr char kToastProperty[] = "tj_toast";

void place(QWidget *host, QWidget *view, const QVariant &position, int tag)
{
    QRectF frame(QPointF(), QSizeF(view->size()));
    frame.moveCenter(getPositionFor(host, position, view->size()));
    view->move(frame.topLeft().toPoint());
    View::setAlpha(view, 0);
    View::setTag(view, tag);
    View::leaveOutOfPictures(view);
    View::addSubview(host, view);
}

void fadeIn(QWidget *view)
{
    Animation(kFadeSeconds, Animation::Curve::EaseOut).alpha(view, 1).start();
}

// The fade-in of a toast that replaces another one still in sight: it stays
// clear for the first half, while the other fades out, and comes in over the
// second, so the two never show together and it still arrives on time.
void fadeInAfterTheOther(QWidget *view)
{
    const QEasingCurve comingIn(QEasingCurve::OutQuad);
    Animation(kFadeSeconds, Animation::Curve::Linear)
        .track(view, "alpha",
               [view, comingIn](qreal t) { View::setAlpha(view, t < 0.5 ? 0 : comingIn.valueForProgress(2 * t - 1)); })
        .start();
}

// The tag goes at once, so that the next lookup finds the view that replaces
// this one rather than this one fading out.
void fadeOutAndRemove(QWidget *view, double seconds = kFadeSeconds)
{
    View::setTag(view, 0);
    Animation(seconds, Animation::Curve::EaseIn).alpha(view, 0).start([view = QPointer(view)] {
        View::removeFromSuperview(view);
    });
}

void fadeOutAndRemove(QWidget *host, int tag)
{
    if (QWidget *view = View::viewWithTag(host, tag))
        fadeOutAndRemove(view);
}

// One toast at a time in a window: a message shown over one view (a form on a
// panel, say) goes when another view of the window shows the next. Those
// still in sight, fading out or not, are gone by half the next one's fade-in.
// Answers whether any was in sight.
bool hideToastsOfWindow(QWidget *host)
{
    bool inSight = false;
    for (QWidget *toast : host->window()->findChildren<QWidget *>()) {
        if (!toast->property(kToastProperty).toBool())
            continue;
        if (View::alpha(toast) > 0) {
            inSight = true;
            fadeOutAndRemove(toast, kFadeSeconds / 2);
        } else {
            // Not come in yet, or faded out already.
            View::removeFromSuperview(toast);
        }
    }
    return inSight;
}

void showToast(QWidget *host, QWidget *toast, double duration, const QVariant &position)
{
    if (toast) {
        const bool replacing = hideToastsOfWindow(host);
        toast->setProperty(kToastProperty, true);
        place(host, toast, position, Toast::kToastTag);
        if (replacing)
            fadeInAfterTheOther(toast);
        else
            fadeIn(toast);
    }
    platform::foundation::after(qRound(duration * 1000), host, [host] { Toast::hideToast(host); });
}

} // namespace

void Toast::makeToast(QWidget *host, const QString &message, double duration, const QVariant &position, bool isShadow)
{
    showToast(host, makeViewForMessage(host, message, isShadow), duration, position);
}

void Toast::hideToast(QWidget *host)
{
    fadeOutAndRemove(host, kToastTag);
}

void Toast::makeToastActivity(QWidget *host)
{
    while (View::removeViewWithTag(host, kActivityTag)) {
    }
    auto *box = new ToastBox(QSize(kActivitySize, kActivitySize));
    auto *indicator =
        new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::WhiteLarge, box);
    indicator->move(box->rect().center() - indicator->rect().center());
    indicator->startAnimating();
    place(host, box, QStringLiteral("center"), kActivityTag);
    fadeIn(box);
}

void Toast::hideToastActivity(QWidget *host)
{
    fadeOutAndRemove(host, kActivityTag);
}

void Toast::replaceToast(QWidget *host, const QString &message, double duration)
{
    if (!host)
        return;
    hideToast(host);
    makeToast(host, message, duration, QStringLiteral("center"), false);
}

void Toast::showNoNetwork(QWidget *host)
{
    replaceToast(host, QStringLiteral("貌似网络有点不好，检查一下吧..."), 1.5);
}

bool Toast::showNoNetworkWhenNotReachable(QWidget *host)
{
    if (platform::net::Reachability::currentStatus() != platform::net::NetworkStatus::NotReachable)
        return false;
    showNoNetwork(host);
    return true;
}
