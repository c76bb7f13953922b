#pragma once

#include "RecordIds.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The stores' tests: a fresh home, the local guide server as the open API,
// the network up and a manual clock.
class StoreFixture : public ::testing::Test {
public:
    static constexpr qint64 kStartMs = 1'700'000'000'000;

protected:
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().reload();
        platform::net::Reachability::setOverride(platform::net::NetworkStatus::ReachableViaWiFi);
        platform::foundation::Clock::useManual(kStartMs);
    }
    void TearDown() override { platform::net::Reachability::setOverride(std::nullopt); }

public:
    static void goOffline() { platform::net::Reachability::setOverride(platform::net::NetworkStatus::NotReachable); }
    static bool waitFor(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(done, testsupport::kHangDeadlineMs);
    }

    // The open API's envelope around a list.
    static QByteArray answer(const QJsonArray &data)
    {
        return QJsonDocument(QJsonObject{{"status", 1}, {"data", data}}).toJson(QJsonDocument::Compact);
    }
    // A guide as the open API gives it, with a zip address.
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
        for (const auto &request : server.requestsTo("/api/" + path))
            queries.push_back(request.query);
        return queries;
    }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
};
