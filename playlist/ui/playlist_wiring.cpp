// Wiring of the playlist concern into the controller: its model and services,
// its menu items, buttons and notifications, and the current entry shared
// with the concerns that still keep it in the initial-values fields.
#include "app/ui/app_controller.h"

#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/transport.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/main_thread.h"
#include "platform/single_instance.h"
#include "platform/ui/command_table.h"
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

QVariantList variantList(const QStringList& texts) {
    QVariantList list;
    for (const QString& text : texts) list.append(text);
    return list;
}

QStringList textList(const QVariantList& list) {
    QStringList texts;
    for (const QVariant& value : list) texts.append(value.toString());
    return texts;
}

QVariantMap variantDelays(const CaptionDelays& delays) {
    QVariantMap map;
    for (auto it = delays.cbegin(); it != delays.cend(); ++it) map.insert(it.key(), it.value());
    return map;
}

CaptionDelays captionDelays(const QVariantMap& map) {
    CaptionDelays delays;
    for (auto it = map.cbegin(); it != map.cend(); ++it) delays.insert(it.key(), it.value().toInt());
    return delays;
}

QList<CaptionCandidate> captionCandidates(const QUrl& movie, const QString& type, bool bdmv,
                                          const std::optional<QUrl>& whereURL) {
    QList<CaptionCandidate> found;
    for (const SubtitleCandidate& candidate : MySubtitle::realSubtitleURL(movie, type, bdmv, whereURL.value_or(QUrl())))
        found.append(CaptionCandidate{candidate.url, candidate.ptype});
    return found;
}

}  // namespace

void AppController::installPlaylistAndLibrary() {
    plist = std::make_shared<PlaylistModel>();
    where = std::make_shared<WhereFolder>();
    records = std::make_shared<PlaybackRecords>(Defaults::standard());
    durations = std::make_shared<DurationCache>(&MyCAOpenGLLayer::durationSecOfMovieFile);
    durations->restore(Defaults::standard().dictionaryForKey(kDurationRecordKey));

    commands().setHandler(QStringLiteral("openMenuItem"), [this] { openFile(); });
    installOpenCommands(*this);
    commands().setHandler(QStringLiteral("nextFileMenuItem"), [this] { clickNextFileButton(); });
    commands().setHandler(QStringLiteral("prevFileMenuItem"), [this] { clickPrevFileButton(); });
    commands().setHandler(QStringLiteral("autoPlayMenuItem"), [this] { clickAutoPlayMenu(); });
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

void AppController::publishCurrentEntry() {
    const CurrentEntry& current = plist->current;
    indexPlay = current.indexPlay;
    reOpenURL = current.reOpenURL.value_or(QUrl());
    reOpenCTimeSec = current.reOpenCTimeSec;
    reOpenAudioIdx = current.reOpenAudioIdx;
    reOpenSubtitleIdxs = variantList(current.reOpenSubtitleIdxs);
    reOpenDelayDic = variantDelays(current.reOpenDelayDic);
    reOpenDone = current.reOpenDone;
    indexList = plist->groups.indexList;
    playlistMode = plist->playlistMode;
    openedListTitles = plist->groups.openedListTitles;
    openedSubtitleFileURLs = plist->groups.openedSubtitleFileURLs;
    openedVideoFileURLs = plist->groups.openedVideoFileURLs;
    openedFolderURLs = plist->groups.openedFolderURLs;
    mustStopSecurityAccessQ = plist->groups.mustStopSecurityAccessQ;
    playSize = variantList(plist->plist1.playSize());
    isDoubleClickedPlayList = plist->isDoubleClickedPlayList;
}

void AppController::adoptCurrentEntry() {
    CurrentEntry& current = plist->current;
    if (!current.reOpenURL || reOpenURL != *current.reOpenURL) return;  // not the entry we published
    current.reOpenCTimeSec = reOpenCTimeSec;
    current.reOpenAudioIdx = reOpenAudioIdx;
    current.reOpenSubtitleIdxs = textList(reOpenSubtitleIdxs);
    current.reOpenDelayDic = captionDelays(reOpenDelayDic);
    // The played mark of the movie timer reaches the entry's element too.
    if (reOpenDone && !current.reOpenDone) ::markCurrentEntryPlayed(*plist);
    current.reOpenDone = reOpenDone;
    plist->currentPlayPercentage = transport().currentPlayPercentage();
}

void AppController::storePlaybackRecordsAtQuit() {
    if (!plist) return;
    adoptCurrentEntry();
    if (const std::optional<double> position = loadedMoviePosition()) plist->current.reOpenCTimeSec = *position;
    if (!plist->plist1.isEmpty()) saveTotalFdFlsData(QStringLiteral("auto"));
}

void AppController::loadReOpenURL(bool automaticStartPlay) {
    cleanBeforeLoading();  // also rebuilds the durations
    isAutomaticStartPlay = automaticStartPlay;
    publishCurrentEntry();
    loadMovieFile(*plist->current.reOpenURL);
}
