// "Move Played Files to Trash": the played entries the player may touch, with
// their caption files, go to the freedesktop Trash after the user agrees; the
// playlist then loses them and, when the playing file went, goes on with a
// neighbour.
#include "playlist/ui/playlist_window.h"

#include "platform/alerts.h"
#include "platform/localized.h"
#include "platform/main_thread.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"
#include "playlist/sandbox_access.h"
#include "playlist/trash_files.h"
#include "playlist/trash_plan.h"
#include "playlist/ui/playlist_controller.h"
#include "subtitles/my_subtitle.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The reason shown when the system gave none.
const QString kNoFailureReason = QStringLiteral("-3000");

struct TrashOutcome {
    QList<QUrl> moved;
    std::optional<QString> failure;  // the first file that stayed, with the system's reason
};

// Only regular files move (a link as the link, never its target or a folder),
// and only those the user opened, with their series and captions, or that lie
// in the where folder: a move to the Trash needs more than the right to read.
TrashAccess trashAccess(const PlaylistWindow& c) {
    const PlaylistModel& model = c.playlist.model();
    const WhereFolder& where = c.playlist.whereFolder();
    TrashAccess access;
    access.mayTouchVideo = [&](const QUrl& url) {
        return isTrashableFile(url.toLocalFile()) &&
               (isInsideWhereFolder(where, url) || isCanGetAccessToVideoFileURL(model.groups, url));
    };
    // The opened captions are known by their real paths; a link beside the
    // movie stands for the caption it points to.
    access.mayTouchCaption = [&](const QUrl& url) {
        const QUrl real = QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).canonicalFilePath());
        return isInsideWhereFolder(where, url) || isCanGetAccessToSubtitleFileURL(model.groups, url) ||
               isCanGetAccessToSubtitleFileURL(model.groups, real);
    };
    access.captionFiles = [&](const QUrl& movie, const QString& type) {
        QList<CaptionCandidate> found;
        for (const SubtitleCandidate& candidate :
             MySubtitle::realSubtitleURL(movie, type, true, where.whereURL.value_or(QUrl()))) {
            const std::optional<QUrl> asFound =
                captionURLAsFound(movie, type, CaptionCandidate{candidate.url, candidate.ptype}, where.whereURL);
            if (asFound && isTrashableFile(asFound->toLocalFile())) found.append(CaptionCandidate{*asFound, candidate.ptype});
        }
        return found;
    };
    return access;
}

// recycleURLs: every file is tried; the ones that moved are reported.
TrashOutcome moveToTrash(const QList<QUrl>& urls) {
    // Without the data folder Qt's Trash writes into the working directory.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    TrashOutcome outcome;
    for (const QUrl& url : urls) {
        QFile file(url.toLocalFile());
        if (file.moveToTrash()) {
            outcome.moved.append(url);
        } else if (!outcome.failure) {
            const QString reason = file.errorString();
            outcome.failure = localized(QStringLiteral("NOTMOVEDCONT"))
                                  .arg(url.toLocalFile(), reason.isEmpty() ? kNoFailureReason : reason);
        }
    }
    return outcome;
}

void setTrashItemEnabled(PlaylistWindow& c, bool enabled) {
    if (QAction* trash = c.needs().menuAction(QStringLiteral("moveToTrashMenuItem"))) trash->setEnabled(enabled);
}

QList<int> rowsOfMovedMovies(const TrashPlan& plan, const QList<QUrl>& moved) {
    QList<int> rows;
    for (qsizetype k = 0; k < plan.movies.size(); ++k)
        if (moved.contains(plan.movies.at(k))) rows.append(plan.indexes.at(k));
    return rows;
}

}  // namespace

void PlaylistWindow::clickMoveToTrashMenu() {
    performOnMainThread([this] { instantMovePlaylistLayerToOriginal(); }, true);
    if (playlist.model().plist1.isEmpty()) return;
    const TrashPlan plan = planTrashMove(playlist.model(), trashAccess(*this));
    if (plan.movies.isEmpty()) {
        Alerts::show({localized(QStringLiteral("NOTMOVEDSDBOX")), nothingMovableText(plan.refused), {}});
        return;
    }
    const QString question = trashQuestionText(static_cast<int>(plan.movies.size()),
                                               static_cast<int>(plan.captions.size()), plan.refused);
    playlist.keepPositionOfLoadedMovie();
    playlist.saveTotalFdFlsData(QStringLiteral("auto"));
    const bool fromFolder = playlist.playbackRecords().getSavedRecentIsFolder();
    const QStringList buttons{localized(QStringLiteral("MOVE")), localized(QStringLiteral("CANCEL"))};
    if (Alerts::show({localized(QStringLiteral("MOVETOTRASH")), question, buttons}) != 0) return;

    setTrashItemEnabled(*this, false);
    const TrashOutcome outcome = moveToTrash(plan.movies + plan.captions);
    if (outcome.failure) {
        Alerts::show({localized(QStringLiteral("NOTMOVED")), *outcome.failure, {}});
        setTrashItemEnabled(*this, true);
    }
    // Entries whose file did reach the Trash leave the playlist even when
    // another file stayed: they could not be played any more.
    const QList<int> movedRows = rowsOfMovedMovies(plan, outcome.moved);
    if (!movedRows.isEmpty()) removePlaylistEntries(movedRows, fromFolder);
}
