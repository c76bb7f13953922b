#pragma once

#include "core/Toast.h"
#include "platform/foundation/Folders.h"
#include "platform/ui/View.h"
#include "support/Files.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QString>

#include <algorithm>

namespace screenchecks {

// The analytics events recorded so far, as (name, label); label is empty
// for an event without one.
inline QList<QPair<QString, QString>> analyticsEvents()
{
    QList<QPair<QString, QString>> events;
    const QByteArray lines = testsupport::readFile(platform::foundation::Folders::caches() + "/analytics.jsonl");
    for (const QByteArray &line : lines.split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value("kind").toString() == QLatin1String("event"))
            events.append({entry.value("name").toString(), entry.value("label").toString()});
    }
    return events;
}

inline int countEvents(const QString &name)
{
    const auto events = analyticsEvents();
    return static_cast<int>(
        std::count_if(events.cbegin(), events.cend(), [&name](const auto &event) { return event.first == name; }));
}

// Whether the host shows the toast saying the network is away.
inline bool showsOfflineToast(QWidget *host)
{
    QWidget *toast = platform::ui::View::viewWithTag(host, Toast::kToastTag);
    if (!toast || !toast->isVisible())
        return false;
    const auto labels = toast->findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(), [](QLabel *label) {
        return label->text() == QStringLiteral("貌似网络有点不好，检查一下吧...");
    });
}

} // namespace screenchecks
