// The where folder's button in the preferences: choosing the one folder the
// player may list freely, and showing it.
#include "app/ui/app_controller.h"

#include "window/ui/my_window.h"
#include "controller/ui/preferences.h"

#include "platform/alerts.h"
#include "platform/bookmark.h"
#include "platform/defaults.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "platform/main_thread.h"
#include "playlist/opening_request.h"
#include "playlist/playback_records.h"
#include "playlist/playlist_model.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/where_folder.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFontMetricsF>

namespace {

// Room the where button keeps beside its title.
constexpr double kWhereButtonPadding = 24.0;

// Starts from the application's default font and scales its point size by 0.85, so a 10 point
// default gives 8.5 points.
QFont smallBoldSystemFont() {
    QFont font;
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

}  // namespace

// The title is fitted by whereButtonTitle, which gets a callback measuring text in the small bold
// font and the room it may fill. A button 200 wide leaves 200 - 24 = 176 for the text. Without a
// button nothing is set.
void AppController::setStringAtWhereButton(const QString& path) {
    guardBody(QStringLiteral("setStringAtWhereButton:"), [&] {
        QAbstractButton* whereButton = preferences().whereButton();
        if (!whereButton) return;
        const QFontMetricsF metrics(smallBoldSystemFont());
        const double room = whereButton->width() - kWhereButtonPadding;
        whereButton->setText(whereButtonTitle(path, [&](const QString& text) { return metrics.horizontalAdvance(text); }, room));
    });
}

void AppController::clickWhereButton() {
    // Read before the save and the panel below, so that the branch near the end goes by the state
    // at the time of the click.
    const bool wasFolderPlaylist = playlist()->playbackRecords().getSavedRecentIsFolder();
    // Saved before the panel opens, so this happens even when the choice is then cancelled.
    if (isMovieLoaded() || !playlistModel()->plist1.isEmpty()) saveRecentFdFlsData(QStringLiteral("all"));
    QFileDialog panel(preferences().window(), localized(QStringLiteral("WHERENOTCHOOSED")));
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
    panel.setLabelText(QFileDialog::Accept, localized(QStringLiteral("CHOOSE")));
    if (panel.exec() != QDialog::Accepted || panel.selectedUrls().isEmpty()) return;
    const QUrl chosen = fileURLFromPath(panel.selectedUrls().first().toLocalFile());

    // Only Accepted goes past this switch; the other two results return with the old folder still
    // in place.
    switch (judgeWhereChoice(playlist()->whereFolder(), chosen)) {
    case WhereChoice::Unchanged: return;
    case WhereChoice::TooLong: {
        AlertRequest request;
        request.title = localized(QStringLiteral("WHEREWARN"));
        // The number in brackets is the path's length in UTF-16 units, so "/a/b" is shown with 4.
        request.text = QStringLiteral("∙ %1 (%2)\n∙ %3")
                           .arg(chosen.path())
                           .arg(chosen.path().size())
                           .arg(localized(QStringLiteral("WHEREWARNCONT")));
        Alerts::show(request);
        return;
    }
    case WhereChoice::Accepted: break;
    }
    // The folder is adopted before the button, the table and the reopening below, which follow
    // from the new choice.
    adoptWhereFolder(playlist()->whereFolder(), chosen, Defaults::standard());
    setStringAtWhereButton(chosen.path());
    if (QAbstractButton* whereButton = preferences().whereButton()) whereButton->setToolTip(chosen.path());
    performOnMainThread([this] { reloadPlaylistTable(false); }, true);

    // A saved folder playlist only gets its captions reloaded and is not opened again.
    if (wasFolderPlaylist) {
        reloadCaptionsOfCurrentMovie();
        return;
    }
    if (!isMovieLoaded() && playlistModel()->plist1.isEmpty()) return;
    GroupList& groups = playlistModel()->groups;
    // Emptied before loadRecentFdFlsData, so that the test of openedVideoFileURLs below sees what
    // that call restored and not the earlier list.
    groups.openedSubtitleFileURLs.clear();
    groups.openedVideoFileURLs.clear();
    groups.openedFolderURLs.clear();
    stopSecurityAccessOfRestoredGroups(groups);
    const std::optional<QString> readOnly = playlist()->loadRecentFdFlsData();
    // The alert needs a message, a restored video, no entry in mustStopSecurityAccessQ and a first
    // video outside the allowed folders. The message is copied into the callback because readOnly
    // is gone by the next turn.
    if (readOnly && !groups.openedVideoFileURLs.isEmpty() && groups.mustStopSecurityAccessQ.isEmpty() &&
        !isAllowedFolderURLInSandbox(groups.openedVideoFileURLs.first()))
        performOnNextTurn([this, message = *readOnly] { playlist()->alertWhenRecentOpenFileFromNotWritableDisk(message); });
    performOnNextTurn([this] { reOpenFile(); });
}
