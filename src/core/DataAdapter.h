#pragma once

// Moves the older edition's download list into the current one, once per
// installation (start-up guards it with the AdaptFlag default).
class DataAdapter {
public:
    static void adapterDownloadData();
};
