#pragma once

#include "ServerOptions.h"

#include <string>

namespace guideserver {

class AccountStore;
class Router;

// The account side of the open API, form POSTs checked against the client
// pair and the account signature "account_s":
//   access_token   grant_type=password, username (or e-mail), password:
//                  {"access_token": ..., "token_type": "bearer"}, or an OAuth
//                  error such as {"error": "invalid_grant", "info": "账号或密码错误"}
//   user/register  username, password, email: the envelope, a refusal's reason in "info"
// and the test hook GET /_control/token_owner?token=T: {"username": ...} for a
// token the server issued, else 404.
class AccountRoutes {
public:
    static constexpr const char *kSampleName = "tujian";
    static constexpr const char *kSamplePassword = "tujian123";

    AccountRoutes(AccountStore &accounts, ClientAgreement client);
    // The routes refer to this object, which must outlive the routers.
    void install(Router &api, Router &control) const;

    // The account the README names, made once per content folder.
    static void ensureSampleAccount(AccountStore &accounts);
    // md5(md5(the recipe's characters)) in lower-case hexadecimal, as the program signs.
    static std::string signature(const std::string &recipe, const std::string &name, const std::string &password);

private:
    AccountStore &accounts_;
    ClientAgreement client_;
};

} // namespace guideserver
