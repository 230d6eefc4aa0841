// Wiring of the playlist concern into the controller: its model and services,
// its menu items, buttons and notifications, and the current entry the other
// concerns read and write.
#include "app/ui/app_controller.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/main_thread.h"
#include "platform/single_instance.h"
#include "playlist/duration_cache.h"
#include "playlist/library_services.h"
#include "playlist/playback_records.h"
#include "playlist/play_sequencing.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/open_commands.h"
#include "subtitles/my_subtitle.h"
#include "window/ui/my_view.h"

#include <QAction>
#include <QCoreApplication>

namespace {

QList<CaptionCandidate> captionCandidates(const QUrl& movie, const QString& type, bool bdmv,
                                          const std::optional<QUrl>& whereURL) {
    QList<CaptionCandidate> found;
    for (const SubtitleCandidate& candidate : MySubtitle::realSubtitleURL(movie, type, bdmv, whereURL.value_or(QUrl())))
        found.append(CaptionCandidate{candidate.url, candidate.ptype});
    return found;
}

void connectAction(AppController* controller, QAction* action, std::function<void()> handler) {
    if (!action) return;
    action->setEnabled(true);
    QObject::connect(action, &QAction::triggered, controller, std::move(handler));
}

}  // namespace

void AppController::installPlaylistAndLibrary() {
    plist = std::make_shared<PlaylistModel>();
    where = std::make_shared<WhereFolder>();
    records = std::make_shared<PlaybackRecords>(Defaults::standard());
    durations = std::make_shared<DurationCache>(&MyCAOpenGLLayer::durationSecOfMovieFile);
    durations->restore(Defaults::standard().dictionaryForKey(kDurationRecordKey));

    connectAction(this, menuAction(QStringLiteral("openMenuItem")), [this] { openFile(); });
    installOpenCommands(*this);
    connectAction(this, menuAction(QStringLiteral("nextFileMenuItem")), [this] { clickNextFileButton(); });
    connectAction(this, menuAction(QStringLiteral("prevFileMenuItem")), [this] { clickPrevFileButton(); });
    connectAction(this, menuAction(QStringLiteral("autoPlayMenuItem")), [this] { clickAutoPlayMenu(); });
    if (MovieControlView* bar = movieControlBar()) {
        connect(bar->prevFileButton, &QAbstractButton::clicked, this, [this] { clickPrevFileButton(); });
        connect(bar->nextFileButton, &QAbstractButton::clicked, this, [this] { clickNextFileButton(); });
    }

    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, kDraggedFilePaths, nullptr, [this](const Notification& n) { openViewDragFile(n); });
    center.addObserver(this, kDesktopDraggedFileURLNotification, nullptr,
                       [this](const Notification& n) { openDesktopDragFile(n); });
    center.addObserver(this, QStringLiteral("NSApplicationDidFinishLaunchingNotification"), nullptr,
                       [this](const Notification&) { checkWhereFolderExistsAfterLaunch(); });

    restoreWhereFolder();
    singleInstance = std::make_shared<SingleInstance>();
    singleInstance->listen();
}

LibraryServices AppController::libraryServices() {
    LibraryServices services{*records, *where, captionCandidates, {}, {}};
    services.durationSecOfMovieFile = [this](const QString& path) { return durations->durationSecOfMovieFile(path); };
    services.restoredPlaylistShown = [this](qsizetype count) {
        reloadPlaylistTable(false);
        showPlaylistItemCount(count);
    };
    return services;
}

CurrentEntry& AppController::currentEntry() { return plist->current; }

const CurrentEntry& AppController::currentEntry() const { return plist->current; }

int AppController::playlistMode() const { return plist->playlistMode; }

void AppController::storePlaybackRecordsAtQuit() {
    if (!plist) return;
    if (const std::optional<double> position = loadedMoviePosition()) plist->current.reOpenCTimeSec = *position;
    if (!plist->plist1.isEmpty()) saveTotalFdFlsData(QStringLiteral("auto"));
}

void AppController::loadReOpenURL(bool automaticStartPlay) {
    cleanBeforeLoading();  // also rebuilds the durations
    isAutomaticStartPlay = automaticStartPlay;
    loadMovieFile(*plist->current.reOpenURL);
}
