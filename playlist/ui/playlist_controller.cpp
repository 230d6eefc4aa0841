// The playlist's own state and services, its menu items and notifications,
// and the members that hand the model and the services to the playlist core.
#include "playlist/ui/playlist_controller.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/bookmark.h"
#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "platform/main_thread.h"
#include "platform/single_instance.h"
#include "playlist/duration_cache.h"
#include "playlist/library_services.h"
#include "playlist/play_sequencing.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_builders.h"
#include "playlist/playlist_model.h"
#include "playlist/sandbox_access.h"
#include "playlist/where_folder.h"
#include "subtitles/my_subtitle.h"
#include "window/ui/my_view.h"

#include <QAction>

namespace {

// Owns the playlist's state and joins it to the player. The constructor creates the model, where
// folder, records and durations; install then connects menu commands, buttons and notifications to
// the members that change them. For building, libraryServices bundles the records, the where
// folder and callbacks, and the playlist functions work on the model with them. Saves take string
// flags that are parsed first, so an unknown one is logged and writes nothing. At quit,
// storePlaybackRecordsAtQuit must run while the movie is still loaded, because it reads its
// position.
std::optional<RecentSaveFlag> recentFlag(const QString& flag) {
    if (flag == QLatin1String("folder")) return RecentSaveFlag::Folder;
    if (flag == QLatin1String("subtitle")) return RecentSaveFlag::Subtitle;
    if (flag == QLatin1String("video")) return RecentSaveFlag::Video;
    if (flag == QLatin1String("index")) return RecentSaveFlag::Index;
    if (flag == QLatin1String("all")) return RecentSaveFlag::All;
    return std::nullopt;
}

// Kept apart from recentFlag because the two records accept different flags: "index" is valid
// there and gives nothing here.
std::optional<TotalSaveFlag> totalFlag(const QString& flag) {
    if (flag == QLatin1String("auto")) return TotalSaveFlag::Auto;
    if (flag == QLatin1String("file")) return TotalSaveFlag::File;
    if (flag == QLatin1String("folder")) return TotalSaveFlag::Folder;
    return std::nullopt;
}

// Converts MySubtitle's results to the type the playlist functions take, in the order found. A
// missing where folder is passed as an empty URL, since the search takes a plain QUrl.
QList<CaptionCandidate> captionCandidates(const QUrl& movie, const QString& type, bool bdmv,
                                          const std::optional<QUrl>& whereURL) {
    QList<CaptionCandidate> found;
    for (const SubtitleCandidate& candidate : MySubtitle::realSubtitleURL(movie, type, bdmv, whereURL.value_or(QUrl())))
        found.append(CaptionCandidate{candidate.url, candidate.ptype});
    return found;
}

}  // namespace

// The engine and the mutex are held by reference and must outlive the controller. The durations
// get the engine's static reader, so measuring a file needs no loaded movie.
PlaylistController::PlaylistController(MyCAOpenGLLayer& engine, NamedMutex& continueOpenMutex, Needs needs)
    : engine_(engine),
      continueOpenMutex_(continueOpenMutex),
      needs_(std::move(needs)),
      plist(std::make_shared<PlaylistModel>()),
      where(std::make_shared<WhereFolder>()),
      records(std::make_shared<PlaybackRecords>(Defaults::standard())),
      durations(std::make_shared<DurationCache>(&MyCAOpenGLLayer::durationSecOfMovieFile)) {
    // Brings back the record that updateSizeOfFileInPlayList stores when a fill finishes, so those
    // durations can be shown without a new fill.
    durations->restore(Defaults::standard().dictionaryForKey(kDurationRecordKey));
}

// The observers' lambdas capture this, so they have to go before the object does.
PlaylistController::~PlaylistController() { NotificationCenter::defaultCenter().removeObserver(this); }

void PlaylistController::install() {
    // The handlers take no arguments, so the wrapper drops the QAction and calls the member
    // through its pointer.
    const auto connectItem = [this](const char* name, void (PlaylistController::*handler)()) {
        needs_.setCommandHandler(QString::fromLatin1(name), [this, handler](QAction*) { (this->*handler)(); });
    };
    connectItem("nextFileMenuItem", &PlaylistController::clickNextFileButton);
    connectItem("prevFileMenuItem", &PlaylistController::clickPrevFileButton);
    connectItem("autoPlayMenuItem", &PlaylistController::clickAutoPlayMenu);
    // Without a control bar the menu commands still work. With this as the context object, Qt ends
    // the connections when the controller is destroyed.
    if (MovieControlView* bar = needs_.movieControlBar()) {
        connect(bar->prevFileButton, &QAbstractButton::clicked, this, [this] { clickPrevFileButton(); });
        connect(bar->nextFileButton, &QAbstractButton::clicked, this, [this] { clickNextFileButton(); });
    }

    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, kDraggedFilePaths, nullptr, [this](const Notification& n) { openViewDragFile(n); });
    center.addObserver(this, kLaunchFilePathsNotification, nullptr,
                       [this](const Notification& n) { openLaunchFiles(n); });
    center.addObserver(this, kDesktopDraggedFileURLNotification, nullptr,
                       [this](const Notification& n) { openDesktopDragFile(n); });
    // install has to run before this notification is posted, or the check for a missing where
    // folder does not take place.
    center.addObserver(this, QStringLiteral("NSApplicationDidFinishLaunchingNotification"), nullptr,
                       [this](const Notification&) { checkWhereFolderExistsAfterLaunch(); });

    // The folder is restored before the launch notification can run the check that reads it.
    // Listening for later launches starts last, when the observers above are in place.
    restoreWhereFolder();
    singleInstance = std::make_shared<SingleInstance>();
    singleInstance->listen();
}

CurrentEntry& PlaylistController::current() { return plist->current; }

const CurrentEntry& PlaylistController::current() const { return plist->current; }

int PlaylistController::playlistMode() const { return plist->playlistMode; }

int PlaylistController::entryCount() const { return static_cast<int>(plist->plist1.count()); }

// Built anew for each call. The callbacks capture this, so the result must not be kept beyond the
// controller's life.
LibraryServices PlaylistController::libraryServices() {
    // The two empty callbacks are filled in just below.
    LibraryServices services{*records, *where, captionCandidates, {}, {}};
    services.durationSecOfMovieFile = [this](const QString& path) { return durations->durationSecOfMovieFile(path); };
    services.restoredPlaylistShown = [this](qsizetype count) {
        // false keeps the selection while the restored playlist is shown.
        needs_.reloadPlaylistTable(false);
        needs_.showPlaylistItemCount(count);
    };
    return services;
}

// The :: is needed, as the member of the same name would otherwise hide the free function.
void PlaylistController::makePListWithFilesFromAllowedSandbox() {
    ::makePListWithFilesFromAllowedSandbox(*plist, libraryServices());
}

void PlaylistController::makePListWithFilesFromNotallowedSandbox() {
    ::makePListWithFilesFromNotallowedSandbox(*plist, libraryServices());
}

void PlaylistController::makePListWithFolderFromAlwaysallowedSandbox() {
    ::makePListWithFolderFromAlwaysallowedSandbox(*plist, libraryServices());
}

void PlaylistController::refreshFirstTitleInCurrentPList0UsingPList1() {
    ::refreshFirstTitleInCurrentPList0UsingPList1(*plist);
}

void PlaylistController::saveRecentFdFlsData(const QString& flag) {
    const std::optional<RecentSaveFlag> parsed = recentFlag(flag);
    if (!parsed) {
        logException(QStringLiteral("saveRecentFdFlsData"), QStringLiteral("unknown flag %1").arg(flag));
        return;
    }
    records->saveRecentFdFlsData(*parsed, plist->groups);
}

void PlaylistController::saveTotalFdFlsData(const QString& flag) {
    const std::optional<TotalSaveFlag> parsed = totalFlag(flag);
    if (!parsed) {
        logException(QStringLiteral("saveTotalFdFlsData"), QStringLiteral("unknown flag %1").arg(flag));
        return;
    }
    records->saveTotalFdFlsData(*parsed, *plist);
}

bool PlaylistController::isAllowedFolderURLInSandbox(const QUrl& url) const {
    return ::isAllowedFolderURLInSandbox(*where, url);
}

void PlaylistController::restoreWhereFolder() { ::restoreWhereFolder(*where, Defaults::standard()); }

void PlaylistController::checkWhereFolderExistsAfterLaunch() {
    // Waiting for the next turn lets the delivery of the launch notification end before the alert
    // comes up.
    if (isWhereFolderMissing(*where)) performOnNextTurn([this] { alertWhenIsNotExistWhereFolder(); });
}

void PlaylistController::alertWhenIsNotExistWhereFolder() {
    AlertRequest request;
    request.title = localized(QStringLiteral("WHEREALERT"));
    // Both values go in through one arg call, so a "%2" inside the folder's path is left as it is.
    // Two chained calls would replace it with the localized text.
    request.text = QStringLiteral("∙ %1\n∙ %2").arg(where->whereAbsoluteURL.value_or(QUrl()).path(),
                                                   localized(QStringLiteral("WHEREALERTCONT")));
    Alerts::show(request);
}

void PlaylistController::keepPositionOfLoadedMovie() {
    // A missing position leaves the saved one alone: with 95.0 stored, a loaded movie at 120.5
    // makes it 120.5, and no position keeps 95.0.
    if (const std::optional<double> position = needs_.loadedMoviePosition()) plist->current.reOpenCTimeSec = *position;
}

void PlaylistController::storePlaybackRecordsAtQuit() {
    // The position must reach the entry before the save, or the record would keep the older one.
    // With an empty playlist there is no entry to record.
    keepPositionOfLoadedMovie();
    if (!plist->plist1.isEmpty()) saveTotalFdFlsData(QStringLiteral("auto"));
}

void PlaylistController::stopAccessingOpenedFiles() {
    // Each URL in the list is stopped once. Clearing the list, and resetting whereURL below, keeps
    // a second call from ending the same access again.
    for (const QUrl& url : plist->groups.mustStopSecurityAccessQ) stopAccessingSecurityScopedResource(url);
    plist->groups.mustStopSecurityAccessQ.clear();
    if (where->whereURL) {
        stopAccessingSecurityScopedResource(*where->whereURL);
        where->whereURL.reset();
    }
}

void PlaylistController::markCurrentEntryPlayed() { ::markCurrentEntryPlayed(*plist); }

// The current entry must have its reOpenURL by now. continueOpenFile enters the entry first, and
// continueOpenPlaylist returns early when the playlist is empty.
void PlaylistController::loadReOpenURL(bool automaticStartPlay) {
    needs_.loadEntry(*plist->current.reOpenURL, automaticStartPlay);
}
