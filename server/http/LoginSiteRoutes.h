#pragma once

#include "ServerOptions.h"

namespace guideserver {

class AccountStore;
class Router;

// The login site under /login/:
//   login.php?action=weibo|qq&ismobile=1&client=ID&client_secret=S  the
//     partner's sign-in form (GET), posting "username" and "password" back to
//     the same address; a right sign-in ends on a text/plain JSON result
//     {"status": 1, "data": {"access_token": ..., "userinfo": {"username": ...}}}
//     whose token the open API accepts; a wrong client pair or action ends on
//     {"status": 0, "info": ...}
//   getpass.php  the password-recovery page
// Each partner has one sample user (weibo_user, qq_user; password 123456),
// whose account is made at its first sign-in.
class LoginSiteRoutes {
public:
    static constexpr const char *kPartnerPassword = "123456";

    LoginSiteRoutes(AccountStore &accounts, ClientAgreement client);
    // The routes refer to this object, which must outlive the router.
    void install(Router &routes) const;

private:
    AccountStore &accounts_;
    ClientAgreement client_;
};

} // namespace guideserver
