#pragma once

#include <QString>

// The account screens' notifications, named once for the screens that post
// them and those that observe them.

// Posted by the registration form with the new "username" and "password";
// the login screen beneath logs in with them.
inline const QString kRegisterSuccessNotification = QStringLiteral("REGISTER_SUCCESS");
// Posted by the web login once it has stored the login; the login screen finishes.
inline const QString kThirdLoginSuccessNotification = QStringLiteral("THIRD_LOGIN_SUCCESS");
// Posted after every login and log-out; the more panel redraws its log-in row.
inline const QString kRefreshMoreTableviewNotification = QStringLiteral("refreshMoreTableviewNotification");
// Posted by the login screen after a login the reader's share menu started;
// the reader on screen opens its comment composer.
inline const QString kShowCommentViewAfterLoginSuccessReadNotification =
    QStringLiteral("showCommentView_after_loginSuccess_read");
