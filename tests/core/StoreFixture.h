#pragma once

#include "core/VKGuide.h"
#include "core/VKGuideCategory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/net/Reachability.h"
#include "platform/services/Settings.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

inline qint64 idOf(const VKGuide &guide)
{
    return platform::foundation::intValue(guide.guideId);
}
inline qint64 idOf(const VKGuideCategory &category)
{
    return platform::foundation::intValue(category.categoryId);
}

// The ids of a list of records, in order.
template <class Record>
QList<qint64> idsOf(const QList<std::shared_ptr<Record>> &records)
{
    QList<qint64> ids;
    for (const auto &record : records)
        ids.append(idOf(*record));
    return ids;
}

// The stores' tests: a fresh home, the local guide server as the open API,
// the network up and a manual clock.
class StoreFixture : public ::testing::Test {
public:
    static constexpr qint64 kStartMs = 1'700'000'000'000;

protected:
    void SetUp() override
    {
        qputenv("TUJIAN_SERVER", server.baseUrl().toUtf8());
        platform::services::Settings::reload();
        platform::foundation::UserDefaults::standard().reload();
        platform::net::Reachability::setOverride(platform::net::NetworkStatus::ReachableViaWiFi);
        platform::foundation::Clock::useManual(kStartMs);
    }
    void TearDown() override
    {
        platform::foundation::Clock::useReal();
        platform::net::Reachability::setOverride(std::nullopt);
        qunsetenv("TUJIAN_SERVER");
        platform::services::Settings::reload();
    }

public:
    static void goOffline()
    {
        platform::net::Reachability::setOverride(platform::net::NetworkStatus::NotReachable);
    }
    static bool waitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, 20000); }

    // The open API's envelope around a list.
    static QByteArray answer(const QJsonArray &data)
    {
        return QJsonDocument(QJsonObject{{"status", 1}, {"data", data}}).toJson(QJsonDocument::Compact);
    }
    // A guide as the open API gives it, with a zip address. Kept short: the
    // server takes canned answers as form fields of at most 8 KiB.
    static QJsonObject guideJson(int id, qint64 updateTime, int categoryId = 1)
    {
        return {{"id", id},
                {"name", QStringLiteral("g%1").arg(id)},
                {"category_id", categoryId},
                {"update_time", updateTime},
                {"pad_guide", QJsonObject{{"file", QStringLiteral("z/%1").arg(id)}}}};
    }

protected:
    // The query of each open-API request to path ("guide/get_all") so far.
    std::vector<QMap<QString, QString>> queriesTo(const QString &path) const
    {
        std::vector<QMap<QString, QString>> queries;
        for (const auto &request : server.requests()) {
            if (request.path.endsWith(u'/' + path))
                queries.push_back(request.query);
        }
        return queries;
    }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
};
