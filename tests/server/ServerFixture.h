#pragma once

#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"

#include <httplib.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

// A plain HTTP client of the server on port; it waits for an answer until
// the hang deadline unless given a time-out of its own.
inline httplib::Client serverClient(int port, int readTimeoutSeconds = testsupport::kHangDeadlineMs / 1000)
{
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(readTimeoutSeconds);
    return client;
}

// A fresh server per test and a plain HTTP client for it, so the tests see
// exactly what goes over the socket.
class ServerTest : public ::testing::Test {
protected:
    httplib::Client client(int readTimeoutSeconds = testsupport::kHangDeadlineMs / 1000) const
    {
        httplib::Client client = serverClient(server.port(), readTimeoutSeconds);
        client.set_url_encode(false);
        return client;
    }

    // The answer of a GET that must succeed, parsed.
    QJsonObject getJson(const std::string &target) const
    {
        const httplib::Result result = client().Get(target);
        EXPECT_TRUE(result) << target;
        if (!result)
            return {};
        EXPECT_EQ(result->status, 200) << target;
        return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    }

    // A file as served: a guide archive is drawn for this server's address when first asked for.
    std::string servedFile(const QString &relative) const
    {
        const std::string target = "/files/" + relative.toStdString();
        const httplib::Result result = client().Get(target);
        EXPECT_TRUE(result && result->status == 200) << target;
        return result ? result->body : std::string();
    }

    testsupport::LocalGuideServer server;
};
