/*
 * Prepares the directory a store lives in, keeps concurrent openings apart and renames an unusable
 * store out of the way. The lock sits on the directory's own descriptor, so no lock file is left
 * behind. Waiting for it is a poll with a deadline, and moving a store aside first settles on a
 * free name.
 */
#include "platform/defaults_aside.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// How long an opening waits for another player that is opening the same store.
constexpr std::chrono::milliseconds kFolderLockWait{5000};
// How often it looks again while it waits.
constexpr std::chrono::milliseconds kFolderLockPoll{10};

}  // namespace

bool ensurePrivateFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return true;
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QString moveStoreAside(const QString& path, const QString& label) {
    const QString base = QStringLiteral("%1.%2-%3")
                             .arg(path, label, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString aside = base;
    // A second move within the same second finds the base name taken, so it tries base-2, then
    // base-3.
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = QStringLiteral("%1-%2").arg(base).arg(n);
    // The main file goes first: when this fails, the companions have not been touched.
    if (!QFile::rename(path, aside)) return {};
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const QString from = path + QLatin1String(companion);
        if (QFileInfo::exists(from)) QFile::rename(from, aside + QLatin1String(companion));
    }
    return aside;
}

FolderLock::FolderLock(const QString& folder)
    : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + kFolderLockWait;
    // After about 500 tries the constructor returns with the descriptor open but no lock held, and
    // the caller is not told.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kFolderLockPoll);
}

FolderLock::~FolderLock() {
    // Closing the descriptor also releases the lock.
    if (fd_ >= 0) ::close(fd_);
}
