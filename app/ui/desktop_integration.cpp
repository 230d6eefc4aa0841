// The desktop's ways into the player: MPRIS 2 on the session bus (media keys,
// the desktop's media controls, other programs) and the recently used files.
// Every MPRIS command goes through the command row or the operation the
// matching button uses, so the seek protocol, the records and the played state
// hold. The desktop asks whether it may (canGoNext, ...) on its own, so a row
// runs whether or not its menu item is enabled.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "window/ui/my_window.h"
#include "controller/display_name.h"
#include "engine/my_caopengl_layer.h"
#include "platform/exception_log.h"
#include "platform/finite_range.h"
#include "platform/main_thread.h"
#include "platform/mpris_service.h"
#include "platform/recent_files.h"
#include "platform/single_instance.h"
#include "platform/ui/command_table.h"
#include "playlist/media_extensions.h"
#include "playlist/playlist_model.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QThreadPool>

namespace {

constexpr double kMaximumVolume = 5.0;  // the player's volume range is 0 to 5; MPRIS's is 0 to 1
constexpr double kMicrosecondsPerSecond = 1e6;

QStringList videoMimeTypes() {
    QMimeDatabase database;
    QStringList types;
    for (const QString& extension : videoExtensions()) {
        const QString type = database.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension).name();
        // Extensions the database does not know as video (".ts" reads as a
        // translation file) are left out rather than claimed wrongly.
        const bool isVideo = type.startsWith(QLatin1String("video/")) || type == QLatin1String("application/vnd.rn-realmedia");
        if (isVideo && !types.contains(type)) types << type;
    }
    return types;
}

}  // namespace

void AppController::installDesktopIntegration() {
    const auto command = [this](const char* name) {
        return [this, name = QString::fromLatin1(name)] { commands().run(name); };
    };
    MprisPlayerPort port;
    port.raise = [this] {
        showWindow->show();
        showWindow->raise();
        showWindow->activateWindow();
    };
    port.quit = command("quitMenuItem");
    port.playPause = command("playPauseMenuItem");
    port.play = [this, playPause = port.playPause] {
        if (playPauseButtonState() == 0) playPause();
    };
    port.pause = [this, playPause = port.playPause] {
        if (isMovieLoaded() && playPauseButtonState() == 1) playPause();
    };
    port.stop = [this, playPause = port.playPause] {
        if (!isMovieLoaded()) return;
        if (playPauseButtonState() == 1) playPause();
        setTimeSliderValue(0.0);
        clickTimeSlider();
    };
    port.next = command("nextFileMenuItem");
    port.previous = command("prevFileMenuItem");
    port.seekBy = [this](double seconds) { seekStepBy(seconds); };
    port.setPosition = [this](double seconds) {
        setTimeSliderValue(seconds);
        clickTimeSlider();
    };
    // The way a second launch's files take: the current movie is left alone
    // unless the request names something that can be opened. A file is probed
    // on a worker first, so that neither the probe nor a file that turns out
    // not to be a movie stops what plays.
    port.openUri = [](const QUrl& url) {
        const QFileInfo target(url.toLocalFile());
        if (!target.exists() || !target.isReadable()) {
            logException(QStringLiteral("OpenUri"), QStringLiteral("%1 cannot be read; nothing is opened").arg(target.filePath()));
            return;
        }
        if (target.isDir()) {
            postDesktopDraggedFileURLs({target.filePath()});
            return;
        }
        QThreadPool::globalInstance()->start([path = target.filePath()] {
            const bool opens = MyCAOpenGLLayer::durationSecOfMovieFile(path) >= 0.0;
            performOnMainThread([path, opens] {
                if (opens) postDesktopDraggedFileURLs({path});
                else logException(QStringLiteral("OpenUri"), QStringLiteral("%1 is not a movie the player opens; nothing is opened").arg(path));
            }, false);
        });
    };
    port.setVolume = [this](double volume) {
        setVolumeSliderValue(static_cast<float>(volume * kMaximumVolume));
        clickVolumeSlider();
    };
    port.playbackStatus = [this] {
        if (!isMovieLoaded()) return QStringLiteral("Stopped");
        return playPauseButtonState() == 1 ? QStringLiteral("Playing") : QStringLiteral("Paused");
    };
    port.positionSeconds = [this] {
        if (!isMovieLoaded()) return 0.0;
        return currentDecodingMode() == kFFDecodingMode ? finalCurrentTimeSecForFF() : timeSliderValue();
    };
    port.volume = [this] { return volumeSliderValue() / kMaximumVolume; };
    port.canGoNext = [this] { return currentEntry().indexPlay < playlistEntryCount() - 1; };
    port.canGoPrevious = [this] { return playlistEntryCount() > 0 && currentEntry().indexPlay > 0; };
    port.track = [this] {
        MprisTrack track;
        const CurrentEntry& entry = currentEntry();
        if (!isMovieLoaded() || entry.url().isEmpty()) return track;
        track.trackId = QStringLiteral("/org/zembrix/Track/%1").arg(entry.indexPlay);
        track.url = entry.url();
        track.title = nameWithoutExtension(realFileNameStringWhetherBDMV(entry.url()));
        const double lengthSeconds = finiteWithin(timeSliderMaxValue(), 0.0, kLongestMprisSeconds).value_or(0.0);
        track.lengthUs = static_cast<qint64>(lengthSeconds * kMicrosecondsPerSecond);
        return track;
    };
    mpris = std::make_shared<MprisService>(std::move(port), videoMimeTypes());
    mpris->registerOnSessionBus();
}

int AppController::playlistEntryCount() const {
    return playlistModel() ? static_cast<int>(playlistModel()->plist1.count()) : 0;
}

void AppController::rememberInRecentFiles(const QList<QUrl>& urls) {
    QMimeDatabase database;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile()) continue;
        addToRecentFiles(url, database.mimeTypeForFile(url.toLocalFile(), QMimeDatabase::MatchExtension).name());
    }
}
