#pragma once

namespace guideserver {

class Router;

// Small pages at the store addresses (/store/review, /store/product), so that
// opening them outside the program shows something.
class StoreRoutes {
public:
    static void install(Router &router);
};

} // namespace guideserver
