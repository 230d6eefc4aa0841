// Where the main, inspector and playlist windows go: restored from the frame
// keys of the current screen set-up at start-up, stored at quit, and moved
// between the one-screen and several-screen arrangements while the player runs.
#include "app/ui/app_controller.h"

#include "app/ui/my_window.h"
#include "platform/defaults.h"
#include "platform/main_thread.h"
#include "window/saved_frame.h"
#include "window/ui/overlays.h"
#include "window/ui/window_frames.h"
#include "window/window_positions.h"
#include "window/window_sizer.h"

#include <QAction>

namespace {

// The key contains the number of screens attached at this moment, so a frame stored on one set-up
// does not replace that of another.
QString storedFrame(WindowRole role) {
    return Defaults::standard().stringForKey(frameKey(role, attachedScreenCount()));
}

void storeFrame(WindowRole role, QWidget* window) {
    Defaults::standard().setObject(savedFrameOfWindow(window), frameKey(role, attachedScreenCount()));
}

// The saved frame a window returns to while a movie plays.
std::optional<Frame> frameWhilePlaying(const AppController& controller, WindowRole role) {
    // Indexed by the value of WindowRole below, so the order here must stay main, inspector,
    // playlist.
    const QString copies[] = {controller.beforeMainWindowSizeStringInDual,
                              controller.beforeInspectorWindowSizeStringInDual,
                              controller.beforePlaylistWindowSizeStringInDual};
    Defaults& defaults = Defaults::standard();
    // All three candidates are handed over and the screen count decides between them. A string
    // that does not parse gives nullopt, and the caller then picks its own fallback.
    return parseSavedFrame(sourceFrameWhilePlaying(attachedScreenCount(),
                                                   defaults.stringForKey(frameKey(role, 1)),
                                                   defaults.stringForKey(frameKey(role, 2)),
                                                   copies[static_cast<int>(role)]));
}

QSizeF sizeOf(const QWidget* window) {
    return windowFrame(window).size();
}

void placeInspectorAtCorner(QWidget* inspector, QSizeF size) {
    setWindowFrame(inspector, inspectorCornerFrame(size, visibleFrameOfWindow(inspector)));
}

// Applies the quit frame to the real window first and then stores the frame read back from it, so
// the saved string describes where the window really ended up.
void storeMainWindowNormalised(AppController& controller) {
    const Frame stored = mainFrameForQuit(windowFrame(controller.showWindow),
                                          visibleFrameOfWindow(controller.showWindow));
    // Goes through changeWindowSizeTo rather than setWindowFrame because the picture and the
    // captions have to follow the new size.
    controller.changeWindowSizeTo(stored.width, stored.height, false, false,
                                  static_cast<float>(stored.x), static_cast<float>(stored.y));
    storeFrame(WindowRole::Main, controller.showWindow);
}

}  // namespace

// Each window is restored on its own, so one unreadable frame does not hold back the others.
// Without a saved frame the main and playlist windows stay where they are, while the inspector
// goes to its corner.
void AppController::restoreWindowPositionsAfterRunning() {
    if (const std::optional<Frame> main = parseSavedFrame(storedFrame(WindowRole::Main))) {
        setWindowFrame(showWindow, *main);
    }
    if (iWindow) {
        if (const std::optional<Frame> inspector = parseSavedFrame(storedFrame(WindowRole::Inspector))) {
            setWindowFrame(iWindow, *inspector);
        } else {
            // Keeps the inspector's present width and replaces only its height.
            placeInspectorAtCorner(iWindow, {sizeOf(iWindow).width(), kStoredInspectorHeight});
        }
    }
    if (listWindow) {
        if (const std::optional<Frame> playlist = parseSavedFrame(storedFrame(WindowRole::Playlist))) {
            setWindowFrame(listWindow, *playlist);
        }
    }
    // Must come last: with several screens attached, the temporary copies then start out from the
    // frames just restored.
    storeTempWindowPositionsOnDualWhenPlaying();
}

void AppController::storeWindowPositionsBeforeQuit() {
    // Full screen is left before any frame is read; otherwise the main window's full-screen frame
    // would be the one stored for the next start.
    if (isContentViewInFullScreen()) {
        clickEnterFullScreenMenu(menuAction(QStringLiteral("enterFullScreenMenuItem")));
    }
    if (const auto& countDownTextLayer = overlays().countDownTextLayer()) {
        countDownTextLayer->text = StyledText(QStringLiteral(" "));
    }
    storeMainWindowNormalised(*this);
    if (iWindow) {
        // As with the main window, the adjusted frame is set first, because storeFrame reads the
        // window and takes no frame of its own.
        setWindowFrame(iWindow, inspectorFrameForQuit(windowFrame(iWindow), visibleFrameOfWindow(iWindow)));
        storeFrame(WindowRole::Inspector, iWindow);
    }
    if (listWindow) {
        setWindowFrame(listWindow,
                       playlistFrameForQuit(windowFrame(listWindow), visibleFrameOfWindow(listWindow)));
        storeFrame(WindowRole::Playlist, listWindow);
    }
}

// With fewer than two screens the copies are left untouched. After going from two screens to one,
// they still hold the last two-screen arrangement, ready for when the second screen returns.
void AppController::storeTempWindowPositionsOnDualWhenPlaying() {
    if (attachedScreenCount() < 2) {
        return;
    }
    beforeMainWindowSizeStringInDual = savedFrameOfWindow(showWindow);
    if (iWindow) {
        beforeInspectorWindowSizeStringInDual = savedFrameOfWindow(iWindow);
    }
    if (listWindow) {
        beforePlaylistWindowSizeStringInDual = savedFrameOfWindow(listWindow);
    }
}

// Unlike the restore at start-up, this keeps the size the movie is shown at. The saved main frame
// supplies only an origin, and the size is reduced only if it is too large for the screen.
void AppController::restoreTempWindowPositionsWhenPlaying() {
    if (const std::optional<Frame> main = frameWhilePlaying(*this, WindowRole::Main)) {
        // The move comes before the size check because the limits are taken from the visible frame
        // of the screen the window is on.
        changeWindowOriginTo(main->origin());
        if (isOverSize()) {
            const QSizeF size = limitedSize(QSizeF(contentView->size()));
            changeWindowSizeTo(size.width(), size.height(), false, false, 0.0f, 0.0f);
        }
        // Runs last, since the final size decides whether the window is centred or just brought
        // back into view.
        placeWindowAfterResize();
    }
    if (iWindow) {
        if (const std::optional<Frame> inspector = frameWhilePlaying(*this, WindowRole::Inspector)) {
            // The saved frame is combined with the inspector's present size, so its saved size is
            // not brought back.
            setWindowFrame(iWindow, topEdgeKeptFrame(*inspector, sizeOf(iWindow)));
        } else {
            placeInspectorAtCorner(iWindow, sizeOf(iWindow));
        }
    }
    if (listWindow) {
        if (const std::optional<Frame> playlist = frameWhilePlaying(*this, WindowRole::Playlist)) {
            setWindowFrame(listWindow, topEdgeKeptFrame(*playlist, sizeOf(listWindow)));
        }
    }
}

void AppController::windowChangedScreen(const Notification& notification) {
    // Recording stops first, so that moves reported during the change do not replace the copies
    // the restore may need. It resumes only if the plan asks for it below.
    isEnableStoreTempPositions = false;
    const int count = attachedScreenCount();
    const ScreenChangePlan plan =
        planScreenChange(count, beforeCountScreen, isContentViewInFullScreen(), isAutoPlayed);
    if (plan.leaveFullScreen) {
        clickEnterFullScreenMenu(menuAction(QStringLiteral("enterFullScreenMenuItem")));
    }
    // The mode is asked for again, since the step above may have just left full screen. While the
    // window still covers the screen, no restore is queued.
    if (plan.restore != ScreenChangePlan::Restore::None && !isContentViewInFullScreen()) {
        const bool whilePlaying = plan.restore == ScreenChangePlan::Restore::WhilePlaying;
        // The restore runs after this handler has finished, and so after the fitting and the
        // update of beforeCountScreen below. It captures this, so the controller must still exist
        // on the next turn.
        performOnNextTurn([this, whilePlaying] {
            whilePlaying ? restoreTempWindowPositionsWhenPlaying() : restoreWindowPositionsAfterRunning();
        });
    }
    if (plan.recordMovesAndFit) {
        isEnableStoreTempPositions = true;
        if (isOverSize()) {
            // A window too large for its new screen takes the largest allowed size and is then
            // centred. The order matters, because centeredOrigin() works from the size the window
            // already has.
            const QSizeF size = limitedSize(maximumSize());
            changeWindowSizeTo(size.width(), size.height(), false, false, 0.0f, 0.0f);
            changeWindowOriginTo(centeredOrigin());
        }
    }
    // Updated only after the plan was made, which compares the old count with the new one. Going
    // from 2 screens to 1, the plan receives count 1 and beforeCountScreen 2.
    beforeCountScreen = count;
    if (notification.sender == showWindow) {
        tellEngineAboutWindowScreen();
    }
}

void AppController::windowMoveOrResize(const Notification& notification) {
    if (isContentViewInFullScreen()) {
        // The window manager resizes a full-screen window after the fact; the picture
        // rect follows once the window has its final size.
        if (notification.sender == showWindow) {
            performOnNextTurn([this] {
                // The window may have left full screen before this turn comes, and the full-screen
                // picture rect would then be wrong for it.
                if (isContentViewInFullScreen()) {
                    const Frame picture = fullViewRect();
                    changeWindowSizeTo(picture.width, picture.height, false, true,
                                       static_cast<float>(picture.x), static_cast<float>(picture.y));
                }
            });
        }
        return;
    }
    // The flag is read now, while the frames are read on the next turn. A move reported while
    // recording is off is therefore dropped, even if recording resumes before that turn.
    if (isEnableStoreTempPositions) {
        performOnNextTurn([this] { storeTempWindowPositionsOnDualWhenPlaying(); });
    }
}
