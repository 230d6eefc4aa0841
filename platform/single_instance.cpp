#include "platform/single_instance.h"

#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "platform/notification_center.h"
#include "platform/private_socket_folder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <unistd.h>

namespace {

// Marks a request of ours, so that stray data on the socket is refused.
constexpr quint32 kRequestMagic = 0x5a4d5831;  // "ZMX1"
// Largest request accepted: plenty for thousands of paths, small enough that
// nobody can make the player buffer without bound.
constexpr qint64 kMaxRequestBytes = 4 * 1024 * 1024;
constexpr int kMaxPathsPerRequest = 10000;
// How long a reader waits for a request to arrive whole.
constexpr int kReadTimeoutMs = 2000;
// The byte the running player answers with once it has the paths.
constexpr char kAcknowledge = 'k';

QByteArray encodeRequest(const QStringList& paths) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << kRequestMagic << paths;
    QByteArray framed;
    QDataStream frame(&framed, QIODevice::WriteOnly);
    frame << static_cast<quint32>(payload.size());
    return framed + payload;
}

std::optional<QStringList> decodeRequest(const QByteArray& payload) {
    QDataStream in(payload);
    quint32 magic = 0;
    in >> magic;
    if (magic != kRequestMagic) return std::nullopt;
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > kMaxPathsPerRequest) return std::nullopt;
    QStringList paths;
    for (qint32 i = 0; i < count; ++i) {
        QString path;
        in >> path;
        if (in.status() != QDataStream::Ok || !QDir::isAbsolutePath(path) || path.contains(QChar(0)))
            return std::nullopt;
        paths.append(QDir::cleanPath(path));
    }
    if (!in.atEnd()) return std::nullopt;
    return paths;
}

}  // namespace

void postDesktopDraggedFileURLs(const QStringList& absolutePaths) {
    for (const QString& path : absolutePaths)
        NotificationCenter::defaultCenter().post(kDesktopDraggedFileURLNotification, nullptr,
                                                 {{QStringLiteral("fileURL"), QUrl::fromLocalFile(path)}});
}

void postLaunchFilePaths(const QStringList& absolutePaths) {
    if (absolutePaths.isEmpty()) return;
    NotificationCenter::defaultCenter().post(kLaunchFilePathsNotification, nullptr,
                                             {{QStringLiteral("filePaths"), absolutePaths}});
}

QStringList absoluteLaunchPaths(const QStringList& arguments) {
    QStringList paths;
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(u'-')) continue;
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        paths.append(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    }
    return paths;
}

namespace {

QString socketPathFor(const QString& serverName) {
    if (QDir::isAbsolutePath(serverName)) return serverName;
    const QString folder = privateSocketFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + serverName;
}

void logRefusal(const QString& what) { logException(QStringLiteral("SingleInstance"), what); }

}  // namespace

SingleInstance::SingleInstance(QString serverName, uid_t trustedUser, QObject* parent)
    : QObject(parent), socketPath_(socketPathFor(serverName)), trustedUser_(trustedUser) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName() {
    // One player per user and per store: a player started with another
    // configuration folder (a test, a second profile) is a player of its own.
    const QByteArray store = QFile::encodeName(Defaults::standardDatabasePath());
    const QByteArray digest = QCryptographicHash::hash(store, QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("zembrix-player-%1-%2").arg(static_cast<qulonglong>(::getuid())).arg(QString::fromLatin1(digest));
}

bool SingleInstance::handOffToRunningInstance(const QStringList& absolutePaths, int connectTimeoutMs,
                                              int answerTimeoutMs) {
    if (!isInPrivateFolder()) return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(connectTimeoutMs)) return false;
    if (!isTrustedPeer(socket)) {
        logRefusal(QStringLiteral("the listener on %1 is another user's; no files are handed to it").arg(socketPath_));
        return false;
    }
    socket.write(encodeRequest(absolutePaths));
    if (!socket.waitForBytesWritten(answerTimeoutMs)) return false;
    // Only an answer proves the running player read the request.
    if (!socket.waitForReadyRead(answerTimeoutMs)) return false;
    return socket.read(1) == QByteArray(1, kAcknowledge);
}

bool SingleInstance::listen(std::function<void(const QStringList&)> onPaths) {
    // Listening with access options replaces an existing socket file, even a
    // live player's; ask first whether somebody answers on the name. A crashed
    // player's socket file answers nobody and is taken over.
    if (!isInPrivateFolder()) return false;
    {
        QLocalSocket probe;
        probe.connectToServer(socketPath_);
        if (probe.waitForConnected(kReadTimeoutMs)) return false;
    }
    QLocalServer::removeServer(socketPath_);
    onPaths_ = std::move(onPaths);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) return false;
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!isTrustedPeer(*socket)) {
            logRefusal(QStringLiteral("a connection on %1 from another user is refused").arg(socketPath_));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // A launch that never finishes its request does not keep a connection.
        QTimer::singleShot(kReadTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0) readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    constexpr qint64 kHeaderBytes = sizeof(quint32);
    if (socket->bytesAvailable() < kHeaderBytes) return;
    QDataStream header(socket->peek(kHeaderBytes));
    quint32 length = 0;
    header >> length;
    if (length > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHeaderBytes + length) return;
    socket->read(kHeaderBytes);
    const std::optional<QStringList> paths = decodeRequest(socket->read(length));
    if (!paths) {
        socket->abort();
        return;
    }
    socket->write(&kAcknowledge, 1);
    socket->flush();
    socket->disconnectFromServer();
    if (onPaths_) onPaths_(*paths);
}

bool SingleInstance::isTrustedPeer(const QLocalSocket& socket) const {
    return peerUserId(socket.socketDescriptor()) == trustedUser_;
}

bool SingleInstance::isInPrivateFolder() const {
    if (socketPath_.isEmpty()) return false;
    const QString folder = QFileInfo(socketPath_).absolutePath();
    if (isPrivateFolder(folder, ::getuid())) return true;
    logRefusal(QStringLiteral("%1 is not a folder of this user's alone; its socket is not used").arg(folder));
    return false;
}
