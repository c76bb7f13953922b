#pragma once

#include <QUrl>

namespace platform::services {

// The store's pages for this product: where to write a review and where to
// get a newer edition. Both addresses are settings.
class StorePages {
public:
    static QUrl reviewPage();
    static QUrl productPage();
    static bool openReviewPage();
    static bool openProductPage();
};

} // namespace platform::services
