#pragma once

#include <QString>

// The keychain entry of the user's access token: the login state writes and
// removes it, the open-API client reads it for every request.
inline const QString kAccessTokenKeychainKey = QStringLiteral("access_token");
