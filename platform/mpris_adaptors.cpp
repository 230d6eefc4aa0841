#include "platform/mpris_adaptors.h"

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

void MprisPlayerAdaptor::setVolume(double volume) { service_->port().setVolume(std::clamp(volume, 0.0, 1.0)); }

qlonglong MprisPlayerAdaptor::position() const {
    return static_cast<qlonglong>(service_->port().positionSeconds() * kMicrosecondsPerSecond);
}

void MprisPlayerAdaptor::PlayPause() { service_->port().playPause(); }
void MprisPlayerAdaptor::Play() { service_->port().play(); }
void MprisPlayerAdaptor::Pause() { service_->port().pause(); }
void MprisPlayerAdaptor::Stop() { service_->port().stop(); }
void MprisPlayerAdaptor::Next() { service_->port().next(); }
void MprisPlayerAdaptor::Previous() { service_->port().previous(); }

void MprisPlayerAdaptor::Seek(qlonglong offsetUs) {
    if (service_->port().track().trackId.isEmpty()) return;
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
    service_->port().openUri(url);
}
