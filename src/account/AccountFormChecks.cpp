/*
 * Runs the login and registration form checks in a fixed order and returns the first failing
 * check's message, or an empty string when every check passes.
 */
#include "account/AccountFormChecks.h"

QString AccountFormChecks::loginFailure(const QString &name, const QString &password, int netStatus)
{
    // Example: the name "ab" with the password "12345" passes this check and fails the length
    // check that follows.
    if (name.size() < 2 || password.isEmpty())
        return QStringLiteral("请完整填写");
    if (password.size() < 6 || password.size() > 16)
        return QStringLiteral("密码长度:6~16位");
    if (netStatus == 0)
        return QStringLiteral("请检查网络连接");
    return {};
}

QString AccountFormChecks::registerFailure(const QString &email, const QString &name, const QString &password,
                                           const QString &repeat)
{
    const QString missing = QStringLiteral("缺少必填信息");
    if (email.isEmpty() || name.isEmpty() || password.isEmpty())
        return missing;
    // Only a one-character password or name is refused here; other lengths are left to the server.
    if (password.size() == 1)
        return QStringLiteral("密码长度过短");
    if (name.size() == 1)
        return QStringLiteral("用户名长度过短");
    if (repeat.isEmpty())
        return missing;
    if (repeat != password)
        return QStringLiteral("两次输入的密码不一致");
    return {};
}
