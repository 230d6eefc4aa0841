// Creating the preferences window's contents, connecting what it announces
// to the concerns that act on it, and the members through which the others
// still reach it.
#include "app/ui/app_controller.h"

#include "platform/ui/command_table.h"

#include "window/ui/my_window.h"
#include "app/ui/window_notifications.h"
#include "controller/ui/preferences.h"
#include "playlist/sandbox_access.h"
#include "window/ui/overlays.h"

#include <QAction>
#include "playlist/ui/playlist_controller.h"
#include "playlist/where_folder.h"

#include <QDir>

namespace {

// The where folder's path; a folder stored but not yet resolved is resolved
// (and its access started) first.
std::optional<QString> resolvedWhereFolderPath(AppController& c) {
    // Asking for the path can change state, since it may restore the folder. An empty result
    // stands for no playlist or no resolved folder.
    PlaylistController* playlist = c.playlist();
    if (!playlist) return std::nullopt;
    const WhereFolder& where = playlist->whereFolder();
    // Restores only when there is no resolved folder and the stored path exists on disk, so a
    // folder on an unmounted drive is left as stored.
    if (!where.whereURL && where.whereAbsoluteURL && QDir(where.whereAbsoluteURL->toLocalFile()).exists())
        playlist->restoreWhereFolder();
    // Tested again because the restore above may have been skipped or may not have filled it.
    if (!where.whereURL) return std::nullopt;
    return where.whereURL->toLocalFile();
}

}  // namespace

// The window and the GL layer must exist already, because the layer is dereferenced here. The
// caption component may come later: it is reached only when captionControlsShown is sent.
void AppController::installPreferences() {
    Preferences::Needs needs;
    needs.whereFolderPath = [this] { return resolvedWhereFolderPath(*this); };
    needs.setStringAtWhereButton = [this](const QString& path) { setStringAtWhereButton(path); };
    needs.isWillTerminateNotified = [this] { return isWillTerminateNotified; };
    preferences_ = std::make_shared<Preferences>(showWindow, *myGLLayer, movieMutex, std::move(needs));
    // The closures below keep this raw pointer, so the preferences object has to live as long as
    // the command handler and the observer that use it.
    Preferences* p = preferences_.get();
    connect(p, &Preferences::decodingChosen, this, &AppController::clickDecodingPUBT);
    connect(p, &Preferences::gpuAccelerationClicked, this, &AppController::clickIsGPUAccCheck);
    connect(p, &Preferences::tenBitModeClicked, this, &AppController::clickIs10bitModeCheck);
    connect(p, &Preferences::whereButtonClicked, this, &AppController::clickWhereButton);
    connect(p, &Preferences::messagesTurnedOff, this, [this] { overlays().removeMessageLayers(); });
    connect(p, &Preferences::captionControlsShown, this, &AppController::refreshCaptionValuesInPrefernces);
    commands().setHandler(QStringLiteral("preferenceMenuItem"), [p] { p->clickPreferenceMenu(); });
    // The observer is tied to this one window, so that its closing is what leads to
    // willClosePreferences.
    WindowNotifications::watch(p->window());
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("NSWindowWillCloseNotification"), p->window(),
                                                    [p](const Notification&) { p->willClosePreferences(); });
}

// Unchecked, so installPreferences must run before installCaptionControls, which takes its
// buttons, fields and sliders from here.
Preferences& AppController::preferences() const { return *preferences_; }

void AppController::setNameAtFontNameButtonWithNewFont(const QFont& font) {
    preferences_->setNameAtFontNameButtonWithNewFont(font);
}
