/*
 * Tests WBRequest's encoding and body building directly, then sends real requests over TLS to the
 * fixture's local server and checks what the delegate is told. RequestRecorder counts delegate
 * calls, so each send can wait for its first answer and then check that only one came. The TLS
 * tests first set the server's answer for a path, then send, then compare the recorded error or
 * result and the requests the server logged.
 */
#include "WeiboFixture.h"

#include "account/weibo/WBEncode.h"
#include "account/weibo/WBRequest.h"
#include "account/weibo/WBServer.h"
#include "support/Files.h"
#include "support/HangDeadline.h"

#include <QImage>

namespace {

// Keeps only the last failure or result. answers counts calls of both kinds, so a request that
// reports twice shows up as 2.
class RequestRecorder : public WBRequestDelegate {
public:
    void didFailWithError(WBRequest *, const WBError &failure) override
    {
        ++answers;
        error = failure;
    }
    void didFinishLoadingWithResult(WBRequest *, const QVariant &answer) override
    {
        ++answers;
        result = answer;
    }
    int answers = 0;
    WBError error;
    QVariant result;
};

} // namespace

TEST(WBEncode, EscapesEverythingButLettersDigitsAndFourMarks)
{
    // Letters, digits and "-._~" stay as they are. Every other character becomes its UTF-8 bytes
    // in uppercase hex, so the emoji gives one four-byte sequence rather than two encoded
    // surrogate halves.
    const std::pair<QString, QString> cases[] = {
        {"Az09-._~", "Az09-._~"},
        {"a b", "a%20b"},
        {"a/b:c", "a%2Fb%3Ac"},
        {"=,!$&'()*+;@?\n\"<>#\t", "%3D%2C%21%24%26%27%28%29%2A%2B%3B%40%3F%0A%22%3C%3E%23%09"},
        {QString(QChar(0xFFFC)), "%EF%BF%BC"},
        {"途笺", "%E9%80%94%E7%AC%BA"},
        {"😀", "%F0%9F%98%80"},
    };
    for (const auto &[text, encoded] : cases)
        EXPECT_EQ(URLEncodedString(text), encoded) << text.toStdString();
}

TEST(WBRequest, FormAndQueryTakeTextsInOrderWithOnlyValuesEncoded)
{
    // Only the text values are expected in the string, in insertion order: the int count and the
    // image pic are left out. Keys stay unencoded ("a_b") while values are encoded ("x=y" becomes
    // "x%3Dy").
    const WBParams params{
        {"status", "途笺 a&b"}, {"count", 5}, {"pic", QImage(2, 2, QImage::Format_RGB32)}, {"a_b", "x=y"}};
    EXPECT_EQ(WBRequest::stringFromDictionary(params), "status=%E9%80%94%E7%AC%BA%20a%26b&a_b=x%3Dy");
    EXPECT_EQ(WBRequest::serializeURL("https://w/oauth2/authorize", params, "GET"),
              "https://w/oauth2/authorize?status=%E9%80%94%E7%AC%BA%20a%26b&a_b=x%3Dy");
    // A URL that already has a query keeps it, and the new pair is joined on with "&".
    EXPECT_EQ(WBRequest::serializeURL("https://w/p?x=1", {{"y", "2"}}, "GET"), "https://w/p?x=1&y=2");
    // For POST the URL is returned untouched, because the parameters go into the body.
    EXPECT_EQ(WBRequest::serializeURL("https://w/p", params, "POST"), "https://w/p");
    EXPECT_EQ(WBRequest::postBody(params, WBRequest::PostDataType::Form),
              QByteArray("status=%E9%80%94%E7%AC%BA%20a%26b&a_b=x%3Dy"));
    // PostDataType::None yields an empty body rather than a failure.
    EXPECT_EQ(WBRequest::postBody(params, WBRequest::PostDataType::None), QByteArray());
}

TEST(WBRequest, MultipartBodyEndsWithOneClosingBoundaryAfterThePicture)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The text parts are expected first, in their given order, and the picture last as file.png,
    // even though it is listed first in the parameters.
    const std::optional<QByteArray> body = WBRequest::postBody(
        {{"pic", picture}, {"status", "途笺"}, {"access_token", "t"}}, WBRequest::PostDataType::Multipart);
    ASSERT_TRUE(body);
    const QByteArray b = WBRequest::kBoundary;
    const QByteArray expected = "--" + b + "\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\n"
                                + QByteArray("途笺") + "\r\n--" + b
                                + "\r\nContent-Disposition: form-data; name=\"access_token\"\r\n\r\nt\r\n--" + b
                                + "\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"file.png\"\r\n"
                                  "Content-Type: image/png\r\nContent-Transfer-Encoding: binary\r\n\r\n"
                                + testsupport::pngBytes(picture) + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(*body, expected);
    // The closing "--boundary--" must appear exactly once, after the picture part.
    EXPECT_EQ(body->count("--" + b + "--"), 1);
}

TEST(WBRequest, AValueHoldingTheBoundaryFailsWithoutSending)
{
    // For multipart, a value containing kBoundary makes postBody return an empty optional, since
    // that value could end its part early.
    EXPECT_FALSE(
        WBRequest::postBody({{"status", QString("x--") + WBRequest::kBoundary}}, WBRequest::PostDataType::Multipart));
    // A form encodes the value, so the boundary cannot end its part there.
    EXPECT_TRUE(WBRequest::postBody({{"status", QString(WBRequest::kBoundary)}}, WBRequest::PostDataType::Form));
}

class WBRequestOverTls : public WeiboFixture {
protected:
    // Posts to statuses/update with access token "token" and waits up to the hang deadline for any
    // delegate call. EXPECT rather than ASSERT lets a hung request still return its recorder, with
    // answers at 0.
    RequestRecorder send(const WBParams &params, WBRequest::PostDataType type = WBRequest::PostDataType::Form)
    {
        RequestRecorder recorder;
        auto request = WBRequest::requestWithAccessToken("token", WBServer::url("2/statuses/update.json"), "POST",
                                                         params, type, {}, &recorder);
        request->connect();
        EXPECT_TRUE(QTest::qWaitFor([&recorder] { return recorder.answers > 0; }, testsupport::kHangDeadlineMs));
        return recorder;
    }
};

TEST_F(WBRequestOverTls, AnswersAreReadByOneRule)
{
    // One row: the body the server answers with status 400, then the expected error domain (empty
    // on success), error code, kCodeKey value and Weibo error code.
    struct AnswerCase {
        const char *body;
        QString domain;
        int code;
        QString codeKey;
        qint64 weiboCode;
    };
    const QString none;
    // A JSON body without error_code, or with error_code 200, is expected as success despite the
    // HTTP 400. A numeric or string error_code gives code 100 with that Weibo code, and a non-JSON
    // or empty body gives code 101 with kCodeKey "200".
    const AnswerCase cases[] = {
        {R"({"id": 7})", none, 0, none, 0},
        {R"({"error_code": 200, "id": 7})", none, 0, none, 0},
        {R"({"error_code": 20019, "error": "repeated"})", WBError::kDomain, 100, none, 20019},
        {R"({"error_code": "21327"})", WBError::kDomain, 100, none, 21327},
        {"<html>busy</html>", WBError::kDomain, 101, "200", 0},
        {"", WBError::kDomain, 101, "200", 0},
    };
    for (const AnswerCase &row : cases) {
        server.setAnswer("/2/statuses/update.json", 400, row.body);
        const RequestRecorder recorder = send({{"status", "hi"}});
        EXPECT_EQ(recorder.answers, 1) << row.body;
        EXPECT_EQ(recorder.error.domain, row.domain) << row.body;
        EXPECT_EQ(recorder.error.code, row.code) << row.body;
        EXPECT_EQ(recorder.error.userInfo.value(WBError::kCodeKey).toString(), row.codeKey) << row.body;
        EXPECT_EQ(recorder.error.weiboErrorCode(), row.weiboCode) << row.body;
        if (row.domain.isEmpty())
            EXPECT_EQ(recorder.result.toMap().value("id").toInt(), 7) << row.body;
    }
    // Only the last request is checked: the access token travels in the form next to the given
    // parameters.
    const auto sent = server.requestsTo("/2/statuses/update.json");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().form.value("status"), "hi");
    EXPECT_EQ(sent.back().form.value("access_token"), "token");
}

TEST_F(WBRequestOverTls, AJsonNullIsHandedOverAsItsBytes)
{
    // A body of "null" is expected to reach the delegate as the raw bytes rather than as an empty
    // QVariant.
    server.setAnswer("/2/statuses/update.json", 200, "null");
    EXPECT_EQ(send({{"status", "hi"}}).result, QVariant(QByteArray("null")));
}

TEST_F(WBRequestOverTls, ABodyThatCannotBeBuiltFailsFromTheEventLoopAndSendsNothing)
{
    // The boundary inside a multipart value stops the body from being built, so the delegate gets
    // kNotSent and the server logs nothing.
    const RequestRecorder recorder =
        send({{"status", QString(WBRequest::kBoundary)}}, WBRequest::PostDataType::Multipart);
    EXPECT_EQ(recorder.error.code, WBError::kNotSent);
    EXPECT_TRUE(server.requestsTo("/2/statuses/update.json").empty());
}

TEST_F(WBRequestOverTls, ACertificateOfAnotherServerIsRefused)
{
    // Trusting only the other server's certificate makes the handshake with the fixture's server
    // fail: a transport error, with no request logged.
    testsupport::LocalGuideServer other;
    testsupport::ScopedSetting foreign{"WEIBO_CA_CERT", other.tlsCertificateFile().toUtf8()};
    const RequestRecorder recorder = send({{"status", "hi"}});
    EXPECT_EQ(recorder.error.domain, WBError::kTransportDomain);
    EXPECT_TRUE(server.requestsTo("/2/statuses/update.json").empty());
}

TEST_F(WBRequestOverTls, ARedirectToAnotherOriginIsNotFollowed)
{
    // The target is built on server.baseUrl(), not the TLS base the fixture points requests at.
    // The request must fail as a transport error without reaching it.
    server.setRedirect("/2/statuses/update.json", 307, server.baseUrl() + "/api/elsewhere");
    const RequestRecorder recorder = send({{"status", "hi"}});
    EXPECT_EQ(recorder.error.domain, WBError::kTransportDomain);
    EXPECT_TRUE(server.requestsTo("/api/elsewhere").empty());
}
