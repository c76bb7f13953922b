#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class QProcess;

namespace testsupport {

// One request the server received (outside its /_control address).
struct RecordedRequest {
    QString method;
    QString path;
    QMap<QString, QString> query;
    QMap<QString, QString> form;
    QMap<QString, QString> headers; // names in lower case
    QByteArray body;
};

// Per path: Drop cuts the connection half-way through the body, Error500
// answers 500, Html answers an HTML page instead of JSON, Stall holds the
// request until the fault is lifted.
enum class Fault { None, Drop, Error500, Html, Stall };

// The local guide server (server/guide-server) on 127.0.0.1 with a free port
// and a fresh content folder of its own, for as long as the object lives.
// Point the program at it with a member declared after the server:
//   testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
// Throws std::runtime_error when the server does not come up.
class LocalGuideServer {
public:
    // extraArguments go to the server after its port and content folder.
    explicit LocalGuideServer(const QStringList &extraArguments = {});
    ~LocalGuideServer();
    LocalGuideServer(const LocalGuideServer &) = delete;
    LocalGuideServer &operator=(const LocalGuideServer &) = delete;

    // "http://127.0.0.1:PORT"; still the same after stop().
    QString baseUrl() const;
    int port() const { return port_; }
    // The Weibo stand-in: "https://127.0.0.1:PORT/" and the PEM file of its
    // self-signed certificate (for WEIBO_BASE and WEIBO_CA_CERT).
    QString tlsBaseUrl() const;
    QString tlsCertificateFile() const { return tlsCertificate_; }
    // The stand-in's tokens made from now on live this long.
    void setWeiboTokenLifetime(qint64 seconds);
    // Signs the sample account in on the stand-in's authorise form, as a
    // browser would, and gives the one-time code of the redirect back to the
    // callback page; empty when there is none.
    QString weiboAuthorizationCode(const QString &state);
    // The server's content folder; its served files are under "files".
    QString contentDir() const;
    // Where the server's standard error goes: its access log, one line per
    // request, and anything it says when it fails.
    QString stderrFile() const;

    std::vector<RecordedRequest> requests() const;
    // The requests whose path is exactly path (e.g. "/api/guide/get_all"), in order.
    std::vector<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests();
    // How the server codes its answer, as it goes over the wire, to a GET of
    // the request's path and query with its Accept-Encoding: "gzip", or
    // empty for a plain body.
    QString answerCoding(const RecordedRequest &request) const;
    // From now on answers requests for path (e.g. "/api/guide/get_all") with this.
    void setAnswer(const QString &path, int httpStatus, const QByteArray &body,
                   const QString &contentType = QStringLiteral("application/json"));
    // From now on answers requests for path with a redirect (301, 302, 307 ...) to location.
    void setRedirect(const QString &path, int httpStatus, const QString &location);
    void setFault(const QString &path, Fault fault);
    // The server's own answers again: no canned answer or fault, an empty request log.
    void reset();
    // Publishes a newer edition of the guide: updated now, with a new update
    // log, and its archive's Last-Modified moved on.
    void publish(int guideId);
    // Signs an account in on the open API as the login screen does (with the
    // default client pair and signing recipe); its access token, empty when refused.
    QString accessToken(const QString &name = QStringLiteral("tujian"),
                        const QString &password = QStringLiteral("tujian123")) const;
    // The user name of the account the server issued this access token to; empty when none.
    QString tokenOwner(const QString &token) const;
    // From now on serves only the first count of its promoted topics
    // (operation/get_top); the sample has five, of open types 1, 2, 3, 4, 2.
    void setTopicCount(int count);
    void stop();
    // Stops the server and starts it again on the same port and content
    // folder, as after a reboot of the machine it runs on.
    void restart();
    // As restart(), with these arguments in place of the ones it had.
    void restart(const QStringList &extraArguments);

private:
    void start(int port);
    // Requests still in flight to this server fail now, in the test that made
    // them, rather than be answered in a later one.
    void abortRequestsInFlight() const;

    QTemporaryDir dir_;
    QStringList extraArguments_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    int tlsPort_ = 0;
    QString tlsCertificate_;
};

} // namespace testsupport
