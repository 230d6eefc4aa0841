// File-system care around the store file: its private folder, the lock that
// serialises opening it between players, and keeping a broken file beside a
// new one instead of deleting it.
//
// Thread: called while the store opens, under Defaults' lock.
#pragma once

#include <QString>

// Creates the folder (owner-only when it is new); false when it cannot exist.
bool ensurePrivateFolder(const QString& folder);

// Renames path (and its -wal, -shm and -journal companions, so they stay a pair)
// to "<path>.<label>-<yyyyMMdd-HHmmss>[-N]". The new name, or "" when it could not move.
QString moveStoreAside(const QString& path, const QString& label);

// An exclusive advisory lock on a folder for the lifetime of the object. It waits
// a bounded time and then goes on without the lock: opening the settings must
// never hang a player behind a stopped one.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};
