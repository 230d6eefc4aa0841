// Where the main, inspector and playlist windows go: restored from the frame
// keys of the current screen set-up at start-up, stored at quit, and moved
// between the one-screen and several-screen arrangements while the player runs.
#include "window/ui/window_controller.h"

#include "platform/defaults.h"
#include "platform/main_thread.h"
#include "window/saved_frame.h"
#include "window/ui/window_frames.h"
#include "window/window_positions.h"
#include "window/window_sizer.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace {

QString storedFrame(WindowRole role) {
    return Defaults::standard().stringForKey(frameKey(role, attachedScreenCount()));
}

void storeFrame(WindowRole role, QWidget* window) {
    Defaults::standard().setObject(savedFrameOfWindow(window), frameKey(role, attachedScreenCount()));
}

// The saved frame a window returns to while a movie plays.
std::optional<Frame> frameWhilePlaying(const KeptWindowFrames& kept, WindowRole role) {
    const QString copies[] = {kept.beforeMainWindowSizeStringInDual, kept.beforeInspectorWindowSizeStringInDual,
                              kept.beforePlaylistWindowSizeStringInDual};
    Defaults& defaults = Defaults::standard();
    return parseSavedFrame(sourceFrameWhilePlaying(attachedScreenCount(), defaults.stringForKey(frameKey(role, 1)),
                                                   defaults.stringForKey(frameKey(role, 2)),
                                                   copies[static_cast<int>(role)]));
}

QSizeF sizeOf(const QWidget* window) {
    return windowFrame(window).size();
}

void placeInspectorAtCorner(QWidget* inspector, QSizeF size) {
    setWindowFrame(inspector, inspectorCornerFrame(size, visibleFrameOfWindow(inspector)));
}

// Runs a step on the next turn of the run loop, unless the controller is gone by then.
void onNextTurn(WindowController* controller, std::function<void(WindowController&)> step) {
    performOnNextTurn([guard = QPointer<WindowController>(controller), step = std::move(step)] {
        if (guard) step(*guard);
    });
}

}  // namespace

void WindowController::storeMainWindowNormalised() {
    const Frame stored = mainFrameForQuit(windowFrame(views_.window), visibleFrameOfWindow(views_.window));
    changeWindowSizeTo(stored.width, stored.height, false, false, static_cast<float>(stored.x),
                       static_cast<float>(stored.y));
    storeFrame(WindowRole::Main, views_.window);
}

void WindowController::restoreWindowPositionsAfterRunning() {
    if (const std::optional<Frame> main = parseSavedFrame(storedFrame(WindowRole::Main))) {
        setWindowFrame(views_.window, *main);
    }
    if (QWidget* inspector = views_.inspector) {
        if (const std::optional<Frame> frame = parseSavedFrame(storedFrame(WindowRole::Inspector))) {
            setWindowFrame(inspector, *frame);
        } else {
            placeInspectorAtCorner(inspector, {sizeOf(inspector).width(), kStoredInspectorHeight});
        }
    }
    if (QWidget* playlist = views_.playlist) {
        if (const std::optional<Frame> frame = parseSavedFrame(storedFrame(WindowRole::Playlist))) {
            setWindowFrame(playlist, *frame);
        }
    }
    storeTempWindowPositionsOnDualWhenPlaying();
}

void WindowController::storeWindowPositionsBeforeQuit() {
    if (isContentViewInFullScreen()) {
        clickEnterFullScreenMenu(needs_.menuAction(QStringLiteral("enterFullScreenMenuItem")));
    }
    needs_.clearCountDown();
    storeMainWindowNormalised();
    if (QWidget* inspector = views_.inspector) {
        setWindowFrame(inspector, inspectorFrameForQuit(windowFrame(inspector), visibleFrameOfWindow(inspector)));
        storeFrame(WindowRole::Inspector, inspector);
    }
    if (QWidget* playlist = views_.playlist) {
        setWindowFrame(playlist, playlistFrameForQuit(windowFrame(playlist), visibleFrameOfWindow(playlist)));
        storeFrame(WindowRole::Playlist, playlist);
    }
}

void WindowController::storeTempWindowPositionsOnDualWhenPlaying() {
    if (attachedScreenCount() < 2) {
        return;
    }
    keptFrames.beforeMainWindowSizeStringInDual = savedFrameOfWindow(views_.window);
    if (views_.inspector) {
        keptFrames.beforeInspectorWindowSizeStringInDual = savedFrameOfWindow(views_.inspector);
    }
    if (views_.playlist) {
        keptFrames.beforePlaylistWindowSizeStringInDual = savedFrameOfWindow(views_.playlist);
    }
}

void WindowController::restoreTempWindowPositionsWhenPlaying() {
    if (const std::optional<Frame> main = frameWhilePlaying(keptFrames, WindowRole::Main)) {
        changeWindowOriginTo(main->origin());
        if (isOverSize()) {
            const QSizeF size = limitedSize(contentSize());
            changeWindowSizeTo(size.width(), size.height(), false, false, 0.0f, 0.0f);
        }
        placeWindowAfterResize();
    }
    if (QWidget* inspector = views_.inspector) {
        if (const std::optional<Frame> frame = frameWhilePlaying(keptFrames, WindowRole::Inspector)) {
            setWindowFrame(inspector, topEdgeKeptFrame(*frame, sizeOf(inspector)));
        } else {
            placeInspectorAtCorner(inspector, sizeOf(inspector));
        }
    }
    if (QWidget* playlist = views_.playlist) {
        if (const std::optional<Frame> frame = frameWhilePlaying(keptFrames, WindowRole::Playlist)) {
            setWindowFrame(playlist, topEdgeKeptFrame(*frame, sizeOf(playlist)));
        }
    }
}

void WindowController::windowChangedScreen(const Notification& notification) {
    keptFrames.isEnableStoreTempPositions = false;
    const int count = attachedScreenCount();
    const ScreenChangePlan plan = planScreenChange(count, keptFrames.beforeCountScreen, isContentViewInFullScreen(),
                                                   needs_.isAutoPlayed());
    if (plan.leaveFullScreen) {
        clickEnterFullScreenMenu(needs_.menuAction(QStringLiteral("enterFullScreenMenuItem")));
    }
    if (plan.restore != ScreenChangePlan::Restore::None && !isContentViewInFullScreen()) {
        const bool whilePlaying = plan.restore == ScreenChangePlan::Restore::WhilePlaying;
        onNextTurn(this, [whilePlaying](WindowController& c) {
            whilePlaying ? c.restoreTempWindowPositionsWhenPlaying() : c.restoreWindowPositionsAfterRunning();
        });
    }
    if (plan.recordMovesAndFit) {
        keptFrames.isEnableStoreTempPositions = true;
        if (isOverSize()) {
            const QSizeF size = limitedSize(maximumSize());
            changeWindowSizeTo(size.width(), size.height(), false, false, 0.0f, 0.0f);
            changeWindowOriginTo(centeredOrigin());
        }
    }
    keptFrames.beforeCountScreen = count;
    if (notification.sender == views_.window) {
        tellEngineAboutWindowScreen();
    }
}

void WindowController::windowMoveOrResize(const Notification& notification) {
    if (isContentViewInFullScreen()) {
        // The window manager resizes a full-screen window after the fact; the picture
        // rect follows once the window has its final size.
        if (notification.sender == views_.window) {
            onNextTurn(this, [](WindowController& c) {
                if (c.isContentViewInFullScreen()) c.applyFullViewRect();
            });
        }
        return;
    }
    if (keptFrames.isEnableStoreTempPositions) {
        onNextTurn(this, [](WindowController& c) { c.storeTempWindowPositionsOnDualWhenPlaying(); });
    }
}
