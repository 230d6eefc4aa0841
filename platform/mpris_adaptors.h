// The two MPRIS interfaces as Qt D-Bus adaptors of an MprisService.
#pragma once

#include "platform/mpris_service.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

// Puts the MPRIS root and player interfaces on D-Bus and forwards them to one MprisService.
// Property reads return constants or ask the service at that moment, so the adaptors cache
// nothing. Method calls go through the service's port(), with times converted from microseconds to
// seconds; after a seek or a new position the service is told to announce it. Quit and OpenUri are
// put off to the event loop so that the caller gets its reply first.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit MprisRootAdaptor(MprisService* service);
    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Zembrix"); }
    QString desktopEntry() const { return QStringLiteral("zembrix"); }
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList supportedMimeTypes() const { return service_->supportedMimeTypes(); }

public slots:
    void Raise();
    void Quit();

private:
    MprisService* service_;
};

// Rate, MinimumRate and MaximumRate share one getter, which pins the range to 1.0, and a single
// getter answers all the play, pause, seek and control flags.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canControl)
    Q_PROPERTY(bool CanPause READ canControl)
    Q_PROPERTY(bool CanSeek READ canControl)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit MprisPlayerAdaptor(MprisService* service);
    QString playbackStatus() const { return service_->port().playbackStatus(); }
    double rate() const { return 1.0; }
    void setRate(double) {}  // one speed: the rate range is 1.0 to 1.0
    QVariantMap metadata() const { return service_->metadata(); }
    double volume() const { return service_->port().volume(); }
    // Clamps to 0.0 to 1.0, so 1.5 sets full volume; NaN and infinity are ignored.
    void setVolume(double volume);
    // In microseconds: 2.5 seconds reads as 2500000. A non-finite position reads as 0, and
    // clamping precedes the cast.
    qlonglong position() const;
    bool canGoNext() const { return service_->port().canGoNext(); }
    bool canGoPrevious() const { return service_->port().canGoPrevious(); }
    bool canControl() const { return true; }

public slots:
    void PlayPause();
    void Play();
    void Pause();
    void Stop();
    void Next();
    void Previous();
    // Relative to the current position, negative going back. Does nothing without a track id.
    void Seek(qlonglong offsetUs);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs);
    // Takes local file URLs with an absolute path; anything else is dropped without an error to
    // the caller.
    void OpenUri(const QString& uri);

signals:
    void Seeked(qlonglong positionUs);

private:
    // Not owned: the service is this adaptor's QObject parent and deletes it.
    MprisService* service_;
};
