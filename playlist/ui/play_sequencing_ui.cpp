// Moving between entries and groups: double click, Next and Previous, the end
// of a movie, a change of group, auto play and the durations of the entries.
#include "app/ui/app_controller.h"

#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "playlist/duration_cache.h"
#include "playlist/library_services.h"
#include "playlist/play_sequencing.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"
#include "playlist/reopen_playlists.h"
#include "subtitles/my_subtitle.h"

#include <QAction>

namespace {

const QString kAutoPlayKey = QStringLiteral("AutoPlay");

CarryOverForms captionCarryOverForms() {
    CarryOverForms forms;
    forms.cofIdxsFromReOpenSubtitleIdxs = [](const CaptionChoice& choice) {
        return MySubtitle::cofIdxsFromReOpenSubtitleIdxs(choice);
    };
    forms.cofDicFromReOpenDelayDic = [](const CaptionDelays& delays) {
        return delaysOfVariantMap(MySubtitle::cofDicFromReOpenDelayDic(variantMapOfDelays(delays)));
    };
    return forms;
}

}  // namespace

void AppController::continueOpenFile() {
    std::unique_lock entryChange(continueOpenMutex);
    guardBody(QStringLiteral("continueOpenFile"), [&] {
        if (!clampIndexPlayBeforeEntering(*plist)) return;
        beginPlaylistActivity();
        closeEntryBeingLeft(*plist, loadedMoviePosition());
        saveTotalFdFlsData(QStringLiteral("auto"));
        const LeftEntry left = rememberEntryBeingLeft(*plist);
        enterEntryAtIndexPlay(*plist, left, captionCarryOverForms());
        saveTotalFdFlsData(QStringLiteral("auto"));
        plist->current.reOpenCTimeSec = resumeTimeAfterReopen(plist->current.reOpenCTimeSec);
        returnPlaylistToFileList();
        bool automaticStart = true;
        if (plist->isDoubleClickedPlayList) {
            plist->isDoubleClickedPlayList = false;
            automaticStart = isAutoPlayMenuOn();
        }
        loadReOpenURL(automaticStart);
    });
}

void AppController::continueOpenPlaylist() {
    guardBody(QStringLiteral("continueOpenPlaylist"), [&] {
        const GroupList& groups = plist->groups;
        if (groups.indexList < 0 || groups.indexList >= groups.openedListTitles.size()) return;
        beginPlaylistActivity();
        returnPlaylistToFileList();
        showFileListMode();
        if (!plist->plist1.isEmpty()) {
            if (const std::optional<double> position = loadedMoviePosition()) plist->current.reOpenCTimeSec = *position;
            saveTotalFdFlsData(QStringLiteral("auto"));
        }
        if (groups.openedVideoFileURLs.isEmpty() || groups.indexList != 0) {
            makePListWithFolderFromAlwaysallowedSandbox();
        } else {
            makePListWithFileWhenReOpen(std::nullopt);
            refreshFirstTitleInCurrentPList0UsingPList1();
            saveTotalFdFlsData(QStringLiteral("auto"));
        }
        saveRecentFdFlsData(QStringLiteral("all"));
        if (plist->plist1.isEmpty()) {
            showNothingPlayable();
            return;
        }
        loadReOpenURL(isAutoPlayMenuOn());
    });
}

void AppController::doubleClickedAtTableView() {
    const int row = firstSelectedPlaylistRow();
    if (row < 0) return;
    if (plist->playlistMode == 1 && row != plist->current.indexPlay) {
        plist->current.indexPlay = row;
        selectPlaylistRowAlone(row);
        plist->isDoubleClickedPlayList = true;
        continueOpenFile();
    } else if (plist->playlistMode == 0 && row != plist->groups.indexList) {
        plist->groups.indexList = row;
        continueOpenPlaylist();
    } else {
        selectPlaylistRowAlone(-1);
    }
}

void AppController::clickNextFileButton() {
    const std::optional<qint32> next = nextEntryIndex(plist->plist1, plist->current.indexPlay);
    if (!next) return;
    plist->current.indexPlay = *next;
    plist->isDoubleClickedPlayList = true;
    continueOpenFile();
}

void AppController::clickPrevFileButton() {
    const std::optional<qint32> previous = previousEntryIndex(plist->plist1, plist->current.indexPlay);
    if (!previous) return;
    plist->current.indexPlay = *previous;
    plist->isDoubleClickedPlayList = true;
    continueOpenFile();
}

void AppController::continueWithFollowingEntryAfterEnd() {
    const std::optional<qint32> next = nextEntryIndex(plist->plist1, plist->current.indexPlay);
    if (!next) return;
    plist->current.indexPlay = *next;
    continueOpenFile();
}

void AppController::clickAutoPlayMenu() {
    Defaults& store = Defaults::standard();
    const int state = store.integerForKey(kAutoPlayKey) == 1 ? 0 : 1;
    if (QAction* item = menuAction(QStringLiteral("autoPlayMenuItem"))) item->setChecked(state == 1);
    store.setObject(state, kAutoPlayKey);
}

// The texts of the durations known now; the others stay blank until the fill
// brings them.
static void showRememberedDurations(AppController& c) {
    const DurationCache& durations = *c.durations;
    ::updateSizeOfFileInPlayList(*c.plist, [&durations](const QString& path) {
        return durations.rememberedDurationSecOfMovieFile(path);
    });
}

void AppController::updateSizeOfFileInPlayList() {
    showRememberedDurations(*this);
    QStringList paths;
    for (const QUrl& url : plist->plist1.playList()) paths.append(url.path());
    // The engine's figures may be read from any thread; it outlives the fill,
    // which the controller's durations stop before the engine goes.
    const MyCAOpenGLLayer* engine = myGLLayer.get();
    auto firstPictureShown = [engine] { return !engine || engine->playbackStatistics().openToFirstPictureMs >= 0.0; };
    durations->fillInBackground(paths, firstPictureShown, [this](bool finished) {
        showRememberedDurations(*this);
        reloadListTV(false);
        if (finished) Defaults::standard().setObject(durations->record(), kDurationRecordKey);
    });
}
