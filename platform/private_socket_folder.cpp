/*
 * Chooses the socket folder and asks the kernel who owns a folder or a connection.
 * privateSocketFolder tries the runtime folder first and the temporary folder second;
 * ensurePrivate creates the candidate if needed and then judges what is really there.
 */
#include "platform/private_socket_folder.h"

#include "platform/exception_log.h"

#include <QDir>
#include <QFile>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Permission bits a private folder leaves to its group and the world: none.
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;
constexpr mode_t kPrivateFolderMode = S_IRWXU;

// The folder, made 0700 when missing; empty when it is not private to us.
QString ensurePrivate(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    // An existing entry is no failure yet: it may be our folder from an earlier run or something
    // another user made, and the check below tells them apart.
    if (::mkdir(name.constData(), kPrivateFolderMode) != 0 && errno != EEXIST) return {};
    return isPrivateFolder(folder, ::getuid()) ? folder : QString();
}

}  // namespace

bool isPrivateFolder(const QString& folder, uid_t owner) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link fails the directory test even when it
    // points to a private folder.
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) return false;
    // Mode 0700 leaves no bits under the mask 077 and passes; 0750 leaves 050 and fails.
    return S_ISDIR(info.st_mode) && info.st_uid == owner && (info.st_mode & kOthersBits) == 0;
}

QString privateSocketFolder() {
    const uid_t uid = ::getuid();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime, uid)) {
        const QString folder = ensurePrivate(runtime + QStringLiteral("/zembrix"));
        if (!folder.isEmpty()) return folder;
    }
    const QString fallback = ensurePrivate(QDir::tempPath() + QStringLiteral("/zembrix-%1").arg(uid));
    if (fallback.isEmpty())
        logException(QStringLiteral("SingleInstance"),
                     QStringLiteral("%1/zembrix-%2 is not a folder of this user's alone; later launches open "
                                    "windows of their own").arg(QDir::tempPath()).arg(uid));
    return fallback;
}

std::optional<uid_t> peerUserId(qintptr socketDescriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (socketDescriptor < 0 ||
        ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}
