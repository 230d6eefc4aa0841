// One player per user: a second launch (the file manager's open-with, a drop
// on the application's icon, a command line with files) hands its paths to the
// running player over a local socket and exits. The running player turns each
// path it receives, and each path of its own command line, into one
// "MYDesktopDraggedFileURL" notification; the controller batches those. The
// paths of its own command line come as one request ("MYLaunchFilePaths") that
// opens at once: they are all known already, nothing can join them.
//
// The socket lives in a folder private to the user (private_socket_folder.h),
// both ends check that the other is the same user, and what arrives on it is
// checked before anything is posted: a bounded message of absolute paths,
// nothing else. A socket in a folder that is not private, or a peer of another
// user, gets no files: the launch then becomes the player itself.
//
// Thread: main thread (the server lives in the main event loop).
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

class QLocalServer;
class QLocalSocket;

// The notification a file-manager request becomes; userInfo "fileURL" holds the file URL.
inline const QString kDesktopDraggedFileURLNotification = QStringLiteral("MYDesktopDraggedFileURL");

// The notification the player's own command line becomes; userInfo "filePaths" holds the paths.
inline const QString kLaunchFilePathsNotification = QStringLiteral("MYLaunchFilePaths");

// Posts one "MYDesktopDraggedFileURL" per path, in order.
void postDesktopDraggedFileURLs(const QStringList& absolutePaths);

// Posts one "MYLaunchFilePaths" holding all the paths, unless there are none.
void postLaunchFilePaths(const QStringList& absolutePaths);

// Paths of a command line made absolute against the launch's working folder.
QStringList absoluteLaunchPaths(const QStringList& arguments);

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // A name without a folder is placed in privateSocketFolder(); tests pass
    // names or socket paths of their own, and the user a peer must run as.
    explicit SingleInstance(QString serverName = defaultServerName(), uid_t trustedUser = ::getuid(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultServerName();
    // Where the socket is (empty when no private folder could be had).
    const QString& socketPath() const { return socketPath_; }

    // Hands paths to a running player. True when one took them: this process
    // should then exit. False when no player answers (this one becomes it).
    // A player that accepted the connection may be busy for a while (opening a
    // movie); its answer is awaited much longer than the connection.
    bool handOffToRunningInstance(const QStringList& absolutePaths, int connectTimeoutMs = 1000,
                                  int answerTimeoutMs = 15000);

    // Becomes the running player; every path a later launch hands over reaches
    // onPaths (default: postDesktopDraggedFileURLs). False when the name cannot be taken.
    bool listen(std::function<void(const QStringList&)> onPaths = postDesktopDraggedFileURLs);

private:
    void acceptConnection();
    void readRequest(QLocalSocket* socket);
    bool isTrustedPeer(const QLocalSocket& socket) const;
    bool isInPrivateFolder() const;

    QString socketPath_;  // empty: no private folder could be had
    uid_t trustedUser_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void(const QStringList&)> onPaths_;
};
