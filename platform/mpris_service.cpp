/*
 * Exports one object with two adaptors on the session bus and reports changes in the player by
 * polling. registerOnSessionBus takes the object path and a name, keeps a first snapshot in last_
 * and starts the timer. Each tick then runs announceChanges, which compares a fresh snapshot with
 * last_, sends the differences in one signal and keeps the fresh snapshot for the next round. The
 * destructor gives back the path and the name if they were taken.
 */
#include "platform/mpris_service.h"

#include "platform/mpris_adaptors.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace {
constexpr int kPollMs = 500;  // how soon a change made by the player itself is announced
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
}  // namespace

MprisService::MprisService(MprisPlayerPort port, QStringList supportedMimeTypes, QObject* parent)
    : QObject(parent), port_(std::move(port)), mimeTypes_(std::move(supportedMimeTypes)) {
    // The adaptors must be children of this object before registerObject runs, because Qt exports
    // the adaptors it finds among the children. Being children, they are also deleted with the
    // service.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &MprisService::announceChanges);
}

MprisService::~MprisService() {
    if (!registered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    bus.unregisterService(serviceName_);
}

bool MprisService::registerOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // The object goes up before the name, so a client that sees the name appear already finds
    // something at the path.
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), this)) return false;
    // A second player takes the instance name the MPRIS convention gives it.
    serviceName_ = QString::fromLatin1(kServiceName);
    if (!bus.registerService(serviceName_)) {
        // With process id 4321 the name ends in ".zembrix.instance4321".
        serviceName_ += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!bus.registerService(serviceName_)) {
            bus.unregisterObject(QString::fromLatin1(kObjectPath));
            serviceName_.clear();
            return false;
        }
    }
    registered_ = true;
    // Without this baseline the first tick would compare against a default Snapshot and announce
    // values that had not changed.
    last_ = takeSnapshot();
    poll_.start();
    return true;
}

QVariantMap MprisService::metadata() const {
    const MprisTrack track = port_.track();
    QVariantMap map;
    if (track.trackId.isEmpty()) {
        map.insert(QStringLiteral("mpris:trackid"),
                   QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
        return map;
    }
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(track.trackId)));
    // An unknown length is left out rather than sent as 0, which a client could show as a real
    // duration.
    if (track.lengthUs > 0) map.insert(QStringLiteral("mpris:length"), track.lengthUs);
    map.insert(QStringLiteral("xesam:title"), track.title);
    map.insert(QStringLiteral("xesam:url"), track.url.toString());
    return map;
}

MprisService::Snapshot MprisService::takeSnapshot() const {
    return {port_.playbackStatus(), port_.volume(), port_.canGoNext(), port_.canGoPrevious(), port_.track()};
}

void MprisService::announceChanges() {
    const Snapshot now = takeSnapshot();
    QVariantMap changed;
    if (now.status != last_.status) changed.insert(QStringLiteral("PlaybackStatus"), now.status);
    if (now.volume != last_.volume) changed.insert(QStringLiteral("Volume"), now.volume);
    if (now.canGoNext != last_.canGoNext) changed.insert(QStringLiteral("CanGoNext"), now.canGoNext);
    if (now.canGoPrevious != last_.canGoPrevious) changed.insert(QStringLiteral("CanGoPrevious"), now.canGoPrevious);
    if (!(now.track == last_.track)) changed.insert(QStringLiteral("Metadata"), metadata());
    last_ = now;
    if (changed.isEmpty() || !registered_) return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The empty list holds the names of properties sent without a value; here every changed
    // property carries its new value, so no client has to ask again.
    signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

void MprisService::announceSeeked() {
    if (auto* player = findChild<MprisPlayerAdaptor*>()) emit player->Seeked(player->position());
}
