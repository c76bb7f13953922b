#include "platform/services/Settings.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/Logging.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

#include <mutex>
#include <optional>

namespace platform::services {

namespace {

// Built-in defaults. "${NAME}" stands for the value of another setting, so an
// address follows SERVER wherever it is overridden.
struct Default {
    const char *name;
    const char *value;
};

const Default kDefaults[] = {
    {"SERVER", "http://127.0.0.1:8642"},
    {"API_BASE", "${SERVER}/api/"},
    {"PLACE_BASE", "${SERVER}/place/"},
    {"LOGIN_SITE", "${SERVER}/login/"},
    {"NET_CHECK_HOST", "127.0.0.1"},
    // Where the place interface cuts the device id digest to make the auth key.
    {"AUTH_KEY_CUT", "11"},
    {"CLIENT_ID", "xpfq_shgxh"},
    {"CLIENT_SECRET", "3f9a6c1e7b20d45e8a17"},
    // Which characters of the user name (n) and the password (p), by UTF-16
    // index, sign a login or a registration, in order; the server agrees.
    {"ACCOUNT_SIGN_RECIPE", "n0,p1,n1,p0"},
    {"ANALYTICS_APP_KEY", "5a3c91e07f2b4d68c1e0a9b7"},
    {"ANALYTICS_CHANNEL", "local"},
    {"WECHAT_APP_ID", "wx7c2e9b41d05a3f86"},
    {"STORE_REVIEW_URL", "${SERVER}/store/review"},
    {"STORE_PRODUCT_URL", "${SERVER}/store/product"},
    // The web map tiles over the map panel: {x}, {y} and {z} are filled in.
    {"MAP_TILE_URL", "${SERVER}/vt/x={x}&y={y}&z={z}&hl=zh-CN"},
    // The desktop's mail composer; called with arguments only, never through a shell.
    {"MAIL_PROGRAM", "xdg-email"},
    // The desktop's opener of web addresses, given the address as its one argument.
    {"URL_OPENER", "xdg-open"},
    // The product's web page, named in the share texts.
    {"PRODUCT_WEB_URL", "${SERVER}/files/web/product.html"},
    // The maker's home page, opened by the more panel's about card.
    {"MAKER_HOME_PAGE", "${SERVER}/files/web/maker.html"},
    // Weibo's API over HTTPS; by default the guide server's stand-in on its TLS port.
    {"WEIBO_BASE", "https://127.0.0.1:8643/"},
    // A PEM certificate trusted for WEIBO_BASE only, besides the system's
    // (the stand-in's own); empty for none.
    {"WEIBO_CA_CERT", ""},
    {"WEIBO_APP_KEY", "3718290546"},
    {"WEIBO_APP_SECRET", "9c1f4e7a2b8d05a6e3f1c9b7d2a4e8f0"},
    // Where Weibo sends the user back after its authorise page.
    {"WEIBO_REDIRECT_URI", "${WEIBO_BASE}oauth2/callback"},
    // Empty: the first non-loopback interface with a hardware address.
    {"NETWORK_INTERFACE", ""},
    // Empty: "tujian-push-<uid>" in the runtime folder.
    {"PUSH_SOCKET", ""},
    {"SYSTEM_VERSION", "6.1"},
    {"DEVICE_MODEL", "iPad"},
    {"SCREEN_SCALE", "1"},
    {"BUNDLE_VERSION", TUJIAN_BUNDLE_VERSION},
    // The most an unpacked guide may take: 4 GiB.
    {"UNPACK_LIMIT_BYTES", "4294967296"},
    // The longest picture the image cache reads: 10 MiB.
    {"IMAGE_MAX_BYTES", "10485760"},
    // The longest JSON answer taken from a server: 256 MiB. The catalogue is the longest answer,
    // about 1.7 KB a guide (2.6 KB with its Chinese texts escaped): twice a catalogue of 50,000
    // guides even then.
    {"API_MAX_BYTES", "268435456"},
    // The longest a JSON answer may take in all, pauses or not: past the longest pause any
    // request allows (a picture posted to Weibo, 180 s).
    {"API_DEADLINE_SECONDS", "300"},
    // The map's largest zoom: the tile server's last level.
    {"MAP_MAX_ZOOM", "19"},
    // The web map page that directions open ("/?q=LAT,LNG" follows).
    {"MAP_PAGE_URL", "${SERVER}/maps"},
    // Where the user's position comes from: "system", "fixed:LAT,LNG[,HEADING]", "nmea:FILE" or "none".
    {"LOCATION_SOURCE", "system"},
};

std::optional<QString> builtIn(const QString &name)
{
    for (const Default &row : kDefaults) {
        if (name == QLatin1String(row.name))
            return QString::fromUtf8(row.value);
    }
    return std::nullopt;
}

// Guards the file's values and the settings already found wrong.
std::mutex fileMutex;
std::optional<QHash<QString, QString>> fileValues;
QSet<QString> warned;

std::optional<QString> fromFile(const QString &name)
{
    std::lock_guard lock(fileMutex);
    if (!fileValues) {
        QSettings file(foundation::Folders::preferences() + QStringLiteral("/tujian.conf"), QSettings::IniFormat);
        fileValues.emplace();
        for (const QString &key : file.allKeys()) {
            // An unquoted value with commas is read as a list; keep it whole.
            const QVariant stored = file.value(key);
            fileValues->insert(key, stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(u',')
                                                                              : stored.toString());
        }
    }
    const auto it = fileValues->constFind(name);
    if (it == fileValues->constEnd())
        return std::nullopt;
    return *it;
}

QString expanded(QString text)
{
    static const QRegularExpression reference(QStringLiteral(R"(\$\{([A-Z0-9_]+)\})"));
    QRegularExpressionMatch match;
    while ((match = reference.match(text)).hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(), Settings::value(match.captured(1)));
    return text;
}

// True the first time a setting is found wrong, so that a setting read on
// every frame is logged once.
bool firstWarning(const QString &name)
{
    std::lock_guard lock(fileMutex);
    if (warned.contains(name))
        return false;
    warned.insert(name);
    return true;
}

// The setting as parse reads it, when it does and the number lies within
// [least, most]; else the built-in default. NaN lies in no range.
template <class Number, class Parse>
Number checked(const QString &name, Number least, Number most, Parse parse)
{
    bool ok = false;
    const Number number = parse(Settings::value(name), &ok);
    if (ok && number >= least && number <= most)
        return number;
    const Number fallback = parse(expanded(builtIn(name).value_or(QString())), &ok);
    if (firstWarning(name))
        qCWarning(lcServices, "Settings: %s is not a number from %s to %s; the default %s is used", qPrintable(name),
                  qPrintable(QString::number(least)), qPrintable(QString::number(most)),
                  qPrintable(QString::number(fallback)));
    return fallback;
}

} // namespace

QString Settings::value(const QString &name)
{
    const QByteArray variable = "TUJIAN_" + name.toUtf8();
    if (qEnvironmentVariableIsSet(variable.constData()))
        return qEnvironmentVariable(variable.constData());
    if (auto stored = fromFile(name))
        return *stored;
    if (auto fallback = builtIn(name))
        return expanded(*fallback);
    qCWarning(lcServices, "Settings: no setting named %s", qPrintable(name));
    return {};
}

qint64 Settings::intValue(const QString &name, qint64 least, qint64 most)
{
    return checked(name, least, most, [](const QString &text, bool *ok) { return text.toLongLong(ok); });
}

double Settings::realValue(const QString &name, double least, double most)
{
    return checked(name, least, most, [](const QString &text, bool *ok) { return text.toDouble(ok); });
}

void Settings::reload()
{
    std::lock_guard lock(fileMutex);
    fileValues.reset();
    warned.clear();
}

} // namespace platform::services
