#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// Short self-hiding messages and a spinning activity box laid over any view,
// the host (mostly the window). Neither keeps state of its own: both are
// subviews of the host found again by their tags. Main thread only.
class Toast {
public:
    static constexpr int kToastTag = 91326;
    static constexpr int kActivityTag = 91325;

    // Shows message for duration seconds, centred at position: "top", "bottom",
    // "center" or "bottomCenter" in any case, or a QPoint/QPointF in the host.
    // An empty message shows nothing, but the hide is still scheduled.
    static void makeToast(QWidget *host, const QString &message, double duration, const QVariant &position,
                          bool isShadow);
    // Fades out the host's toast.
    static void hideToast(QWidget *host);
    // Hides the host's toast, then shows message at the centre without
    // shadow: the toast most screens show. Nothing without a host.
    static void replaceToast(QWidget *host, const QString &message, double duration);
    // Replaces any activity box of the host with a new one at its centre.
    static void makeToastActivity(QWidget *host);
    static void hideToastActivity(QWidget *host);

    // The no-network message (1.5 s, centre, no shadow) over any toast of the host.
    static void showNoNetwork(QWidget *host);
    // When the network cannot be reached: the no-network message on the host, and true.
    static bool showNoNetworkWhenNotReachable(QWidget *host);
};
