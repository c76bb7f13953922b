/*
 * Runs the guide server binary as a child process on a temporary content folder. It learns the
 * HTTP and TLS ports and the certificate path from the lines the server prints at start. Tests
 * then drive the server over plain HTTP on its /_control paths through httplib. check turns a
 * transport failure or any non-200 status into std::runtime_error, and form posts also pass
 * through delivered, which repeats calls that never reached the server. The destructor aborts the
 * program's replies to this server before stopping it, and restart reuses the port learned at the
 * first start.
 */
#include "support/LocalGuideServer.h"

#include "support/HangDeadline.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QUrl>
#include <QUrlQuery>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <sys/prctl.h>

namespace testsupport {

namespace {

// The first server of a new build draws the sample content, which may take a while on a busy machine.
constexpr int kStartTimeoutMs = 60000;
constexpr QByteArrayView kListening = "listening on 127.0.0.1:";
constexpr QByteArrayView kTlsListening = "tls listening on 127.0.0.1:";
constexpr QByteArrayView kCertificate = " certificate ";

// The server answers at once, but a busy machine may keep it from it for
// seconds: only a hang takes longer than the deadline.
template <typename Client>
void waitUntilHangDeadline(Client &client)
{
    // Each phase of a call (connect, read, write) may take up to the whole deadline on its own.
    constexpr std::chrono::milliseconds deadline(kHangDeadlineMs);
    client.set_connection_timeout(deadline);
    client.set_read_timeout(deadline);
    client.set_write_timeout(deadline);
}

// A fresh client per call, so no connection is kept between control calls.
httplib::Client controlClient(int port)
{
    httplib::Client client("127.0.0.1", port);
    waitUntilHangDeadline(client);
    return client;
}

// A missing result reports httplib's error name; a reached server with another status gives, say,
// "guide server: /_control/topics answered 404".
void check(const httplib::Result &result, const char *what)
{
    if (!result)
        throw std::runtime_error(std::string("guide server: ") + what
                                 + " failed: " + httplib::to_string(result.error()));
    if (result->status != 200)
        throw std::runtime_error(std::string("guide server: ") + what + " answered " + std::to_string(result->status));
}

// A control call, made again when it never reached the server (the
// connection refused or dropped before the request was written whole): a
// busy machine may hold the test back long enough for the server to drop the
// connection it had just accepted. Nothing was done then, so nothing is done twice.
httplib::Result delivered(int port, const std::function<httplib::Result(httplib::Client &)> &call)
{
    // After the third undelivered attempt, the failed result is returned and check throws on it.
    // Read errors and time-outs return at once, since the request may already have been acted on.
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        // A new client each attempt, so a dropped connection is never used again.
        httplib::Client client = controlClient(port);
        httplib::Result result = call(client);
        const bool undelivered =
            !result && (result.error() == httplib::Error::Connection || result.error() == httplib::Error::Write);
        if (!undelivered || attempt == kAttempts)
            return result;
    }
}

void post(int port, const char *path, const httplib::Params &form)
{
    check(delivered(port, [&](httplib::Client &client) { return client.Post(path, form); }), path);
}

// lowerCaseKeys is used for headers, so lookups such as "accept-encoding" match whatever case was
// sent. A value that is not a JSON string becomes an empty QString.
QMap<QString, QString> stringMap(const QJsonObject &object, bool lowerCaseKeys = false)
{
    QMap<QString, QString> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(lowerCaseKeys ? it.key().toLower() : it.key(), it.value().toString());
    return map;
}

// The fault names the server's /_control/fault takes. The final return covers a value outside the
// enum.
const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return "none";
    case Fault::Drop:
        return "drop";
    case Fault::Error500:
        return "error500";
    case Fault::Html:
        return "html";
    case Fault::Stall:
        return "stall";
    }
    return "none";
}

// Empty when the file cannot be opened. Its text is added to a failed start's message so the
// server's own words show.
std::string stderrText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

// dir_ is a member built before this body runs, so its validity can be checked first. Port 0 lets
// the server pick a free port, and a failed start throws out of the constructor.
LocalGuideServer::LocalGuideServer(const QStringList &extraArguments)
    : extraArguments_(extraArguments)
    , process_(std::make_unique<QProcess>())
{
    if (!dir_.isValid())
        throw std::runtime_error("guide server: no temporary content folder");
    start(0);
}

// The HTTP port is kept, so baseUrl() stays valid. The TLS port is asked for as 0 again, so
// tlsPort_ may change.
void LocalGuideServer::restart()
{
    stop();
    start(port_);
}

void LocalGuideServer::restart(const QStringList &extraArguments)
{
    extraArguments_ = extraArguments;
    restart();
}

void LocalGuideServer::start(int port)
{
    process_->setProgram(QStringLiteral(TUJIAN_SERVER_BINARY));
    const QStringList arguments{QStringLiteral("--port"), QString::number(port),       QStringLiteral("--tls-port"),
                                QStringLiteral("0"),      QStringLiteral("--content"), contentDir()};
    // Extra arguments come last, after the port and content options.
    process_->setArguments(arguments + extraArguments_);
    // A file rather than a pipe: a pipe nobody reads would hold the server up
    // once full, and the access log would crowd the tests' own output.
    process_->setStandardErrorFile(stderrFile());
    // A test binary that dies must not leave its servers behind.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start();
    // One deadline covers every start line. remainingTime() shrinks with each wait, and once it
    // reaches 0 the next wait fails and start throws.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    for (;;) {
        while (!process_->canReadLine())
            if (!process_->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
                throw std::runtime_error("guide server: did not start (" + process_->errorString().toStdString() + ")\n"
                                         + stderrText(stderrFile()));
        const QByteArray line = process_->readLine().trimmed();
        // The TLS line must come before the plain one, because the plain line ends the loop. For
        // the example above, the port is the text between index 27 and the certificate marker
        // ("8443"), and the path is what follows the marker. Without a TLS line, tlsPort_ keeps
        // its earlier value.
        if (line.startsWith(kTlsListening)) {
            const qsizetype certificateAt = line.indexOf(kCertificate);
            tlsPort_ = line.mid(kTlsListening.size(), certificateAt - kTlsListening.size()).toInt();
            tlsCertificate_ = QString::fromUtf8(line.mid(certificateAt + kCertificate.size()));
        } else if (line.startsWith(kListening)) {
            port_ = line.mid(kListening.size()).toInt();
            return;
        } else {
            // The server may print nothing else on standard output before its listening line.
            throw std::runtime_error("guide server: unexpected line " + line.toStdString());
        }
    }
}

LocalGuideServer::~LocalGuideServer()
{
    // Replies are aborted while the server still runs, then the server is stopped.
    abortRequestsInFlight();
    stop();
}

void LocalGuideServer::abortRequestsInFlight() const
{
    QCoreApplication *application = QCoreApplication::instance();
    // Without an application object there is no reply tree to search.
    if (!application)
        return;
    // Replies belong to the network manager, itself a child of the application.
    for (QNetworkReply *reply : application->findChildren<QNetworkReply *>())
        if (reply->isRunning() && (reply->url().port() == port_ || reply->url().port() == tlsPort_))
            reply->abort();
    // Lets the events the aborts set off run now, before the server and the test's objects go.
    QCoreApplication::processEvents();
}

QString LocalGuideServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QString LocalGuideServer::tlsBaseUrl() const
{
    // Unlike baseUrl(), this ends in a slash, so paths are appended to it without one.
    return QStringLiteral("https://127.0.0.1:%1/").arg(tlsPort_);
}

void LocalGuideServer::setWeiboTokenLifetime(qint64 seconds)
{
    post(port_, "/_control/weibo", {{"token_lifetime", std::to_string(seconds)}});
}

QString LocalGuideServer::weiboAuthorizationCode(const QString &state)
{
    // The TLS call checks the server against the certificate file the server printed, not the
    // system's trust store.
    httplib::SSLClient client("127.0.0.1", tlsPort_);
    waitUntilHangDeadline(client);
    client.set_ca_cert_path(tlsCertificate_.toStdString().c_str());
    client.enable_server_certificate_verification(true);
    const std::string callback = tlsBaseUrl().toStdString() + "oauth2/callback";
    const httplib::Params form{{"client_id", "3718290546"}, {"redirect_uri", callback}, {"state", state.toStdString()},
                               {"userId", "tujian_weibo"},  {"passwd", "weibo123"},     {"action", "authorize"}};
    const httplib::Result result = client.Post("/oauth2/authorize", form);
    // Anything but a redirect, including a failed connection, gives an empty code. So does a
    // Location without a code item.
    if (!result || result->status != 302)
        return {};
    const QUrlQuery query(QUrl(QString::fromStdString(result->get_header_value("Location"))));
    return query.queryItemValue(QStringLiteral("code"));
}

QString LocalGuideServer::contentDir() const
{
    return dir_.path();
}

QString LocalGuideServer::stderrFile() const
{
    return dir_.filePath(QStringLiteral("stderr.log"));
}

std::vector<RecordedRequest> LocalGuideServer::requests() const
{
    // A single attempt, not through delivered. A body that is not a JSON array yields no requests.
    const httplib::Result result = controlClient(port_).Get("/_control/requests");
    check(result, "reading the request log");
    std::vector<RecordedRequest> requests;
    for (const QJsonValue &value : QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).array()) {
        const QJsonObject entry = value.toObject();
        // Missing fields come out empty. The body arrives as a JSON string and is turned back into
        // UTF-8 bytes.
        requests.push_back({entry.value("method").toString(), entry.value("path").toString(),
                            stringMap(entry.value("query").toObject()), stringMap(entry.value("form").toObject()),
                            stringMap(entry.value("headers").toObject(), true),
                            entry.value("body").toString().toUtf8()});
    }
    return requests;
}

std::vector<RecordedRequest> LocalGuideServer::requestsTo(const QString &path) const
{
    std::vector<RecordedRequest> matching;
    // requests() returns a temporary that lives for the whole loop, so its entries can be moved
    // out.
    for (RecordedRequest &request : requests()) {
        if (request.path == path)
            matching.push_back(std::move(request));
    }
    return matching;
}

// Replays only the method GET, the path, the query and Accept-Encoding; the form and body are not
// sent.
QString LocalGuideServer::answerCoding(const RecordedRequest &request) const
{
    httplib::Params query;
    for (auto it = request.query.begin(); it != request.query.end(); ++it)
        query.emplace(it.key().toStdString(), it.value().toStdString());
    httplib::Client client = controlClient(port_);
    // With decompression off, the Content-Encoding header is read as it came over the wire.
    client.set_decompress(false);
    const httplib::Headers headers{{"Accept-Encoding", request.headers.value("accept-encoding").toStdString()}};
    const httplib::Result result = client.Get(httplib::append_query_params(request.path.toStdString(), query), headers);
    check(result, "repeating a request");
    return QString::fromStdString(result->get_header_value("Content-Encoding"));
}

void LocalGuideServer::clearRequests()
{
    check(delivered(port_, [](httplib::Client &client) { return client.Delete("/_control/requests"); }),
          "clearing the request log");
}

void LocalGuideServer::setAnswer(const QString &path, int httpStatus, const QByteArray &body,
                                 const QString &contentType)
{
    // The settings travel in the query string because the request body carries the answer's raw
    // bytes.
    const httplib::Params fields{{"path", path.toStdString()},
                                 {"status", std::to_string(httpStatus)},
                                 {"content_type", contentType.toStdString()}};
    const std::string address = httplib::append_query_params("/_control/answer", fields);
    const std::string bytes = body.toStdString();
    check(delivered(port_,
                    [&](httplib::Client &client) { return client.Post(address, bytes, "application/octet-stream"); }),
          "/_control/answer");
}

void LocalGuideServer::setRedirect(const QString &path, int httpStatus, const QString &location)
{
    // Uses the same endpoint as setAnswer, with a location instead of a body.
    post(port_, "/_control/answer",
         {{"path", path.toStdString()}, {"status", std::to_string(httpStatus)}, {"location", location.toStdString()}});
}

void LocalGuideServer::setFault(const QString &path, Fault fault)
{
    post(port_, "/_control/fault", {{"path", path.toStdString()}, {"fault", faultName(fault)}});
}

void LocalGuideServer::reset()
{
    post(port_, "/_control/reset", {});
}

QString LocalGuideServer::accessToken(const QString &name, const QString &password) const
{
    const auto md5 = [](const QString &text) {
        return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
    };
    // The recipe n0,p1,n1,p0; a character a text lacks adds nothing.
    const auto at = [](const QString &text, qsizetype index) { return text.mid(index, 1); };
    // For "tujian" and "tujian123", the recipe is "t"+"u"+"u"+"t" = "tuut". With an empty
    // password, it is only the name's first two characters.
    const QString recipe = at(name, 0) + at(password, 1) + at(name, 1) + at(password, 0);
    const httplib::Params form{
        {"client_id", "xpfq_shgxh"},          {"client_secret", "3f152da0f62189d2c5b9"},
        {"grant_type", "password"},           {"username", name.toStdString()},
        {"password", password.toStdString()}, {"account_s", md5(QString::fromLatin1(md5(recipe))).toStdString()}};
    // No check here: a failure or refusal gives an empty token instead of throwing.
    const httplib::Result result = controlClient(port_).Post("/api/access_token", form);
    if (!result || result->status != 200)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value("access_token").toString();
}

QString LocalGuideServer::tokenOwner(const QString &token) const
{
    const httplib::Result result =
        controlClient(port_).Get("/_control/token_owner?token=" + QUrl::toPercentEncoding(token).toStdString());
    if (!result || result->status != 200)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value("username").toString();
}

void LocalGuideServer::publish(int guideId)
{
    post(port_, "/_control/publish", {{"guide", std::to_string(guideId)}});
}

void LocalGuideServer::setTopicCount(int count)
{
    post(port_, "/_control/topics", {{"count", std::to_string(count)}});
}

void LocalGuideServer::stop()
{
    // Stopping twice, or in the destructor after stop(), does nothing.
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->terminate();
    // SIGTERM gets five seconds. After that, kill is followed by a wait with QProcess's default
    // limit.
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished();
    }
}

} // namespace testsupport
