#include "http/PlaceRoutes.h"

#include "http/Responder.h"
#include "http/Router.h"

namespace guideserver {

void PlaceRoutes::install(Router &router)
{
    // The client joins its base ".../place/" and "/interface/...", hence the "/+".
    router.add(
        {"POST"}, "/place/+interface/mobile_action_(submitdevice|addtrack)_deviceid_(.*)_authkey_(.*)",
        [](const auto &, const std::smatch &, Responder &responder) { responder.send(200, "ok", "text/plain"); });
}

} // namespace guideserver
