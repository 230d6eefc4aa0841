/*
 * Turns a local file URL into a storable token, turns it back while the same item is still at that
 * path, and counts accesses. Both token directions use identityOf, so they compare like with like.
 * The counts are independent of tokens: resolving one starts no access, and the registry is keyed
 * by path, not by device and inode.
 */
#include "platform/bookmark.h"

#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QHash>
#include <mutex>
#include <sys/stat.h>

namespace {

const QString kPathKey = QStringLiteral("path");
const QString kDeviceKey = QStringLiteral("dev");
const QString kInodeKey = QStringLiteral("ino");

struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
};

std::optional<Identity> identityOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return Identity{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

// Cleaning works on the text alone: /a/../b and /b share one count, while a symbolic link and its
// target have separate ones.
QString registryKey(const QUrl& url) { return QDir::cleanPath(url.toLocalFile()); }

struct AccessRegistry {
    std::mutex mutex;  // guards counts
    QHash<QString, int> counts;
};

AccessRegistry& registry() {
    static AccessRegistry instance;
    return instance;
}

}  // namespace

QByteArray bookmarkDataFromURL(const QUrl& url) {
    if (url.isEmpty() || !url.isLocalFile()) return {};
    const QString path = QDir::cleanPath(QDir(url.toLocalFile()).absolutePath());
    const std::optional<Identity> identity = identityOf(path);
    if (!identity) return {};
    QCborMap token;
    token.insert(kPathKey, path);
    // Qt's CBOR integers are signed 64-bit, so a large value may turn negative; resolving casts
    // the same way, so it still matches.
    token.insert(kDeviceKey, static_cast<qint64>(identity->device));
    token.insert(kInodeKey, static_cast<qint64>(identity->inode));
    return token.toCborValue().toCbor();
}

std::optional<QUrl> resolvedURLFromBookmarkData(const QByteArray& data) {
    if (data.isEmpty()) return std::nullopt;
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || !value.isMap()) return std::nullopt;
    const QCborMap token = value.toMap();
    const QString path = token.value(kPathKey).toString();
    // A relative path would be looked up from whatever the working directory is now.
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return std::nullopt;
    const std::optional<Identity> identity = identityOf(path);
    if (!identity) return std::nullopt;
    // A missing field reads as -1, so it is not mistaken for a real 0.
    const bool same = static_cast<qint64>(identity->device) == token.value(kDeviceKey).toInteger(-1) &&
                      static_cast<qint64>(identity->inode) == token.value(kInodeKey).toInteger(-1);
    if (!same) return std::nullopt;
    return QUrl::fromLocalFile(path);
}

bool startAccessingSecurityScopedResource(const QUrl& url) {
    if (!url.isLocalFile()) return false;
    AccessRegistry& shared = registry();
    std::lock_guard lock(shared.mutex);
    ++shared.counts[registryKey(url)];
    return true;
}

void stopAccessingSecurityScopedResource(const QUrl& url) {
    if (!url.isLocalFile()) return;
    AccessRegistry& shared = registry();
    std::lock_guard lock(shared.mutex);
    const auto found = shared.counts.find(registryKey(url));
    if (found == shared.counts.end()) return;
    // Entries are erased at zero: after two starts, one stop leaves 1 and the next removes the
    // entry.
    if (--found.value() <= 0) shared.counts.erase(found);
}

int securityScopedAccessCount(const QUrl& url) {
    if (!url.isLocalFile()) return 0;
    AccessRegistry& shared = registry();
    std::lock_guard lock(shared.mutex);
    return shared.counts.value(registryKey(url), 0);
}
