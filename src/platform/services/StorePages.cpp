/*
 * Builds the store's review and product page URLs from the settings of those names and hands them
 * to the external opener. Each open call returns whatever the opener reports.
 */
#include "platform/services/StorePages.h"

#include "platform/services/ExternalOpener.h"
#include "platform/services/Settings.h"

namespace platform::services {

QUrl StorePages::reviewPage()
{
    return QUrl(Settings::value(QStringLiteral("STORE_REVIEW_URL")));
}

QUrl StorePages::productPage()
{
    return QUrl(Settings::value(QStringLiteral("STORE_PRODUCT_URL")));
}

bool StorePages::openReviewPage()
{
    return ExternalOpener::openURL(reviewPage());
}

bool StorePages::openProductPage()
{
    return ExternalOpener::openURL(productPage());
}

} // namespace platform::services
