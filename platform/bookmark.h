// Persistable rights to a file or folder the user handed to the player.
//
// A bookmark is an opaque token: CBOR of the item's absolute path together with
// the device and inode it had when the token was made. Resolving a token checks
// that an item with that identity still sits at that path, so a token never
// grants a different file that later took the same name. An empty token means
// "could not be made" and resolves to nothing.
//
// Access to a resolved item is started and stopped explicitly and counted in one
// process-wide registry: starting twice needs stopping twice. Nothing on Linux
// enforces the registry; the player consults it to know what it may touch.
//
// Thread: any; the registry is guarded by its own lock.
#pragma once

#include <QByteArray>
#include <QUrl>
#include <optional>

// Empty when url is empty, not a local file, or the item cannot be examined.
QByteArray bookmarkDataFromURL(const QUrl& url);

// None for empty or undecodable data, and when the item at the stored path is
// gone or is no longer the item the token was made for.
std::optional<QUrl> resolvedURLFromBookmarkData(const QByteArray& data);

// Returns false (and counts nothing) for a URL that is not a local file.
bool startAccessingSecurityScopedResource(const QUrl& url);
// Stopping more often than starting is harmless.
void stopAccessingSecurityScopedResource(const QUrl& url);
// How many starts of this item are not yet stopped.
int securityScopedAccessCount(const QUrl& url);
