#include "platform/mpris_adaptors.h"

#include "platform/finite_range.h"

#include <QDir>
#include <QTimer>

namespace {
constexpr double kMicrosecondsPerSecond = 1e6;
}

MprisRootAdaptor::MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

void MprisRootAdaptor::Raise() { service_->port().raise(); }

void MprisRootAdaptor::Quit() {
    // Answer the call before the player starts shutting down.
    QTimer::singleShot(0, service_, [service = service_] { service->port().quit(); });
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

void MprisPlayerAdaptor::setVolume(double volume) {
    if (const auto bounded = finiteWithin(volume, 0.0, 1.0)) service_->port().setVolume(*bounded);
}

qlonglong MprisPlayerAdaptor::position() const {
    const double seconds = finiteWithin(service_->port().positionSeconds(), 0.0, kLongestMprisSeconds).value_or(0.0);
    return static_cast<qlonglong>(seconds * kMicrosecondsPerSecond);
}

void MprisPlayerAdaptor::PlayPause() { service_->port().playPause(); }
void MprisPlayerAdaptor::Play() { service_->port().play(); }
void MprisPlayerAdaptor::Pause() { service_->port().pause(); }
void MprisPlayerAdaptor::Stop() { service_->port().stop(); }
void MprisPlayerAdaptor::Next() { service_->port().next(); }
void MprisPlayerAdaptor::Previous() { service_->port().previous(); }

void MprisPlayerAdaptor::Seek(qlonglong offsetUs) {
    const MprisTrack track = service_->port().track();
    if (track.trackId.isEmpty()) return;
    // A step longer than the track lands where the track's length would.
    if (track.lengthUs > 0) offsetUs = std::clamp(offsetUs, -track.lengthUs, track.lengthUs);
    service_->port().seekBy(offsetUs / kMicrosecondsPerSecond);
    service_->announceSeeked();
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs) {
    // MPRIS asks to ignore a position for another
    // track (a stale client) and one outside the track.
    const MprisTrack track = service_->port().track();
    if (track.trackId.isEmpty() || trackId.path() != track.trackId || positionUs < 0) return;
    if (track.lengthUs > 0 && positionUs > track.lengthUs) return;
    service_->port().setPosition(positionUs / kMicrosecondsPerSecond);
    service_->announceSeeked();
}

void MprisPlayerAdaptor::OpenUri(const QString& uri) {
    const QUrl url(uri);
    if (!url.isLocalFile()) return;  // only "file" is a supported scheme
    // The same path as a second launch hands over the socket: absolute, no NUL,
    // cleaned, so that "/a/../a/x.mkv" is the one file "/a/x.mkv".
    const QString path = url.toLocalFile();
    if (!QDir::isAbsolutePath(path) || path.contains(QChar(0))) return;
    // Answer the caller now: opening may show an alert that waits for the user.
    QTimer::singleShot(0, service_, [service = service_, cleaned = QUrl::fromLocalFile(QDir::cleanPath(path))] {
        service->port().openUri(cleaned);
    });
}
