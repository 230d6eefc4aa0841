// Moving between entries and groups: double click, Next and Previous, the end
// of a movie, a change of group, auto play and the durations of the entries.
#include "playlist/ui/playlist_controller.h"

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

// A change of entry sets indexPlay and runs continueOpenFile, which records the entry being left,
// enters the new one and loads it. A change of group sets indexList and runs continueOpenPlaylist,
// which builds the file playlist again before loading. Both end in loadReOpenURL, and
// isDoubleClickedPlayList tells the first of them whether the user chose the entry or a movie
// simply ended. Durations appear in two steps, the remembered ones at once and the others as a
// background fill reports them.
const QString kAutoPlayKey = QStringLiteral("AutoPlay");

// Hands MySubtitle's conversions to enterEntryAtIndexPlay as functions. The delays go through a
// variant map and back because MySubtitle's conversion works on that form.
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

void PlaylistController::continueOpenFile() {
    // Held until the load has been asked for, so two changes of entry cannot mix their saves and
    // model changes.
    std::unique_lock entryChange(continueOpenMutex_);
    guardBody(QStringLiteral("continueOpenFile"), [&] {
        if (!clampIndexPlayBeforeEntering(*plist)) return;
        needs_.beginActivity();
        // The position is read while the old movie is still the loaded one; the save that follows
        // then includes it.
        closeEntryBeingLeft(*plist, needs_.loadedMoviePosition());
        saveTotalFdFlsData(QStringLiteral("auto"));
        // Must come before enterEntryAtIndexPlay, which moves the model on and takes these values
        // to carry caption choices over.
        const LeftEntry left = rememberEntryBeingLeft(*plist);
        enterEntryAtIndexPlay(*plist, left, captionCarryOverForms());
        saveTotalFdFlsData(QStringLiteral("auto"));
        plist->current.reOpenCTimeSec = resumeTimeAfterReopen(plist->current.reOpenCTimeSec);
        needs_.returnPlaylistToFileList();
        // The end of a movie leaves this true, so the following entry starts whatever Auto Play
        // says. After a user's choice the menu item decides. The flag is cleared once read, so a
        // later end of movie is not taken for a click.
        bool automaticStart = true;
        if (plist->isDoubleClickedPlayList) {
            plist->isDoubleClickedPlayList = false;
            automaticStart = isAutoPlayMenuOn();
        }
        loadReOpenURL(automaticStart);
    });
}

void PlaylistController::continueOpenPlaylist() {
    guardBody(QStringLiteral("continueOpenPlaylist"), [&] {
        const GroupList& groups = plist->groups;
        // Valid rows run from 0 to size - 1: with 3 titles, -1 and 3 both return here and the
        // playing entry stays untouched.
        if (groups.indexList < 0 || groups.indexList >= groups.openedListTitles.size()) return;
        needs_.beginActivity();
        needs_.returnPlaylistToFileList();
        showFileListMode();
        // The old playlist's position has to be saved before the builders below run on the model.
        if (!plist->plist1.isEmpty()) {
            keepPositionOfLoadedMovie();
            saveTotalFdFlsData(QStringLiteral("auto"));
        }
        // When video files were opened they form group 0 and the folders start at 1. Without them
        // group 0 is a folder as well, so index 0 takes this branch too.
        if (groups.openedVideoFileURLs.isEmpty() || groups.indexList != 0) {
            makePListWithFolderFromAlwaysallowedSandbox();
        } else {
            makePListWithFileWhenReOpen(std::nullopt);
            refreshFirstTitleInCurrentPList0UsingPList1();
            saveTotalFdFlsData(QStringLiteral("auto"));
        }
        // Saved even when the group turns out empty; only the load is skipped then.
        saveRecentFdFlsData(QStringLiteral("all"));
        if (plist->plist1.isEmpty()) {
            needs_.showNothingPlayable();
            return;
        }
        loadReOpenURL(isAutoPlayMenuOn());
    });
}

// The same row means an entry in mode 1 and a group in mode 0. A double click on the row that is
// already current loads nothing and only clears the selection.
void PlaylistController::doubleClickedAtTableView() {
    const int row = needs_.firstSelectedRow();
    if (row < 0) return;
    if (plist->playlistMode == 1 && row != plist->current.indexPlay) {
        plist->current.indexPlay = row;
        needs_.selectRowAlone(row);
        plist->isDoubleClickedPlayList = true;
        continueOpenFile();
    } else if (plist->playlistMode == 0 && row != plist->groups.indexList) {
        plist->groups.indexList = row;
        continueOpenPlaylist();
    } else {
        needs_.selectRowAlone(-1);
    }
}

void PlaylistController::clickNextFileButton() {
    const std::optional<qint32> next = nextEntryIndex(plist->plist1, plist->current.indexPlay);
    if (!next) return;
    plist->current.indexPlay = *next;
    // Marks the step as the user's, so continueOpenFile asks the Auto Play item whether to start.
    plist->isDoubleClickedPlayList = true;
    continueOpenFile();
}

void PlaylistController::clickPrevFileButton() {
    const std::optional<qint32> previous = previousEntryIndex(plist->plist1, plist->current.indexPlay);
    if (!previous) return;
    plist->current.indexPlay = *previous;
    plist->isDoubleClickedPlayList = true;
    continueOpenFile();
}

// Takes the same step as clickNextFileButton but leaves the flag alone, which makes the entry
// start by itself.
void PlaylistController::continueWithFollowingEntryAfterEnd() {
    const std::optional<qint32> next = nextEntryIndex(plist->plist1, plist->current.indexPlay);
    if (!next) return;
    plist->current.indexPlay = *next;
    continueOpenFile();
}

void PlaylistController::clickAutoPlayMenu() {
    Defaults& store = Defaults::standard();
    // A stored 1 becomes 0 and any other value becomes 1. The store decides, not the check mark,
    // so the setting changes even when the menu item is missing.
    const int state = store.integerForKey(kAutoPlayKey) == 1 ? 0 : 1;
    if (QAction* item = needs_.menuAction(QStringLiteral("autoPlayMenuItem"))) item->setChecked(state == 1);
    store.setObject(state, kAutoPlayKey);
}

// The texts of the durations known now; the others stay blank until the fill
// brings them.
void PlaylistController::showRememberedDurations() {
    const DurationCache& known = *durations;
    ::updateSizeOfFileInPlayList(*plist, [&known](const QString& path) {
        return known.rememberedDurationSecOfMovieFile(path);
    });
}

void PlaylistController::updateSizeOfFileInPlayList() {
    showRememberedDurations();
    QStringList paths;
    for (const QUrl& url : plist->plist1.playList()) paths.append(url.path());
    // The engine's figures may be read from any thread; it outlives the fill,
    // which the durations stop before the engine goes.
    const MyCAOpenGLLayer* engine = &engine_;
    // A negative openToFirstPictureMs means no picture yet; 0.0 already counts as shown.
    auto firstPictureShown = [engine] { return engine->playbackStatistics().openToFirstPictureMs >= 0.0; };
    // Each report refreshes the texts and the table, but the record is stored only with the report
    // that says the fill has finished.
    durations->fillInBackground(paths, firstPictureShown, [this](bool finished) {
        showRememberedDurations();
        needs_.reloadPlaylistTable(false);
        if (finished) Defaults::standard().setObject(durations->record(), kDurationRecordKey);
    });
}

bool PlaylistController::isAutoPlayMenuOn() const {
    const QAction* item = needs_.menuAction(QStringLiteral("autoPlayMenuItem"));
    return item && item->isChecked();
}

// Mode 1 in the model, then the window shows the file list.
void PlaylistController::showFileListMode() {
    // doubleClickedAtTableView reads this mode to tell entries from groups, so it has to change
    // together with the list on screen.
    plist->playlistMode = 1;
    needs_.showFileList();
}
