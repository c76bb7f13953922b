/*
 * Adds one route that answers /store/review and /store/product with a small HTML page.
 */
#include "http/StoreRoutes.h"

#include "content/WebPages.h"
#include "http/Responder.h"
#include "http/Router.h"

namespace guideserver {

void StoreRoutes::install(Router &router)
{
    router.add({"GET"}, "/store/(review|product)", [](const auto &, const std::smatch &match, Responder &responder) {
        // The captured word picks which of the two titles the page shows.
        const std::string title = match[1] == "review" ? "为途笺评分 Rate Tujian" : "途笺 Tujian";
        responder.send(200, WebPages::simple(title, "应用商店 App store"), "text/html; charset=utf-8");
    });
}

} // namespace guideserver
