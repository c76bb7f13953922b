#pragma once

#include <QString>

// The thumbnail folders of the reader states: one folder per state under
// Caches, named by the state's GUID. The reader draws no thumbnails, so the
// folders only ever get touched and removed with their state.
class ReaderThumbCache {
public:
    static QString appCachesPath();
    // Empty when the GUID does not have the UUID shape: a GUID read from an
    // archive must never name a folder outside Caches.
    static QString thumbCachePathForGUID(const QString &guid);

    // Sets the folder's modification time to now; nothing when it is missing.
    static void touchThumbCacheWithGUID(const QString &guid);
    // Deletes the folder with its contents on a pool thread; errors are ignored.
    static void removeThumbCacheWithGUID(const QString &guid);
};
