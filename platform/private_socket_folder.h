// Where the single-instance socket lives and who may be on its other end.
//
// A socket named in the shared /tmp can be made first by another local user,
// who would then receive the files of every later launch. So the socket lives
// in a folder only this user can enter: $XDG_RUNTIME_DIR/zembrix when the
// runtime folder is ours and private, else <temp>/zembrix-<uid>, made 0700 and
// refused when it turns out to be somebody else's or open to others. Both ends
// of a connection also check the peer's user id (SO_PEERCRED).
//
// Thread: pure functions over the file system and a socket; any thread.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <sys/types.h>

// The private folder for sockets, made when missing; empty (with one log line)
// when no folder of ours can be had.
QString privateSocketFolder();

// True when folder is a real folder (no symbolic link) owned by owner that no
// other user can enter or write.
bool isPrivateFolder(const QString& folder, uid_t owner);

// The user id of the process on the other end of a connected local socket.
std::optional<uid_t> peerUserId(qintptr socketDescriptor);
