// The window concern joined to the rest of the player: what it needs of the
// overlays, the transport, the captions and the platform player, and what its
// size changes and gestures set off elsewhere.
#include "app/ui/app_controller.h"

#include "controller/ui/inspector.h"
#include "app/settings.h"
#include "window/ui/my_window.h"
#include "platform/defaults.h"
#include "platform/ui/command_table.h"
#include "playlist/recent_opened.h"
#include "window/ui/engine_picture_surface.h"
#include "subtitles/ui/caption_controller.h"
#include "window/ui/overlays.h"
#include "window/ui/window_controller.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <initializer_list>
#include <utility>

namespace {

// Rows of the empty window's recent list: the first ones of Open Recent.
constexpr int kMaxRecentInHint = 5;

// What the empty window offers to open again: what Open Recent lists, while it
// is still there.
QList<QUrl> readRecentVideos() {
    // Paths whose file is gone are skipped without counting towards the limit, and the stored
    // order is kept. With seven stored paths of which the second is missing, the result is the
    // first, third, fourth, fifth and sixth.
    QList<QUrl> recent;
    for (const QString& path : recentOpenedFromStore(Defaults::standard().objectForKey(kRecentOpenedKey))) {
        if (recent.size() == kMaxRecentInHint) break;
        if (QFileInfo::exists(path)) recent.append(QUrl::fromLocalFile(path));
    }
    return recent;
}

}  // namespace

// Builds the picture surface, fills the callbacks, creates the window controller from both and
// only then connects the signals. The layer is dereferenced at once and showWindow is connected
// below, so both must exist before this is called.
void AppController::createWindowController() {
    pictureSurface_ = std::make_shared<EnginePictureSurface>(*myGLLayer, movieMutex);
    // The callbacks capture this and look up their answers when called, not now. They may
    // therefore be run only while this AppController lives.
    WindowController::Needs needs;
    needs.menuAction = [this](const QString& name) { return menuAction(name); };
    needs.setCommandHandler = [this](const QString& name, std::function<void(QAction*)> handler) {
        commands().setHandler(name, std::move(handler));
    };
    needs.mainMenu = [this] { return mainMenu(); };
    needs.isAnyMovieLoaded = [this] { return isAnyMovieLoaded(); };
    needs.isAutoPlayed = [this] { return isAutoPlayed; };
    needs.isFFDecodingMode = [] { return currentDecodingMode() == kFFDecodingMode; };
    needs.isOSVersionEqualToMajorDotMinorString = &AppController::isOSVersionEqualToMajorDotMinorString;
    needs.showMessage = [this](const QString& text, double seconds) { showMessageThenHide(text, seconds); };
    needs.hideMessageLayers = [this] { overlays().hideMessageLayersIfShown(); };
    needs.restoreHiddenMessagesAfter = [this](double seconds) { overlays().hideMessageAfter(seconds); };
    needs.setFileNameLayersHidden = [this](bool hidden) { overlays().setFileNameLayersHidden(hidden); };
    needs.clearCountDown = [this] {
        // The layer may be null, in which case there is nothing to clear. The text becomes a
        // single space, not an empty string.
        if (const auto& countDown = overlays().countDownTextLayer()) countDown->text = StyledText(QStringLiteral(" "));
    };
    needs.setNeedsDisplay = [this] { setNeedsDisplay(); };
    needs.setWindowBackgroundBlack = [this](bool black) { changeContentViewsWindowBackgroundColor(black); };
    // Returns the state from before the change, read ahead of the setter, so that a caller can put
    // it back later.
    needs.setCaptionsOn = [this](bool on) {
        const bool wasOn = captions().isCaptionON();
        captions().setIsCaptionON(on);
        return wasOn;
    };
    needs.updateControlBarBeforeShow = [this] { updateCurrentTimeAndSliderBeforeShowMovieController(); };
    // The function itself is handed over, not its result, so each call reads the store and checks
    // the files again.
    needs.recentVideos = readRecentVideos;
    needs.isNativePlayerLoaded = [this] { return isNativePlayerLoaded(); };
    needs.rateForNT = [this] { return transportRate(); };
    needs.setRateForNT = [this](float rate, bool multiPlay) { return setTransportRate(rate, multiPlay); };
    const WindowViews views{showWindow, contentView, dragView, titleBarView, movieControlView, iWindow, listWindow};
    // Moving needs leaves the local one spent, so every callback has to be assigned above this
    // line.
    windowController_ = std::make_unique<WindowController>(views, *pictureSurface_, std::move(needs));

    // A plain pointer for the connections below; windowController_ keeps the ownership.
    WindowController* window = windowController_.get();
    connect(showWindow, &MyWindow::doubleClicked, window, &WindowController::windowDoubleClicked);
    connect(showWindow, &MyWindow::dragMoveEnded, window, &WindowController::windowDragMoveEnded);
    // Caption layers and the message are cleared as a resize begins. The contentSizeChanged
    // handler below sets the caption frame for the new size.
    connect(window, &WindowController::contentResizeBegins, this, [this] {
        captions().removeAllTextLayer();
        overlays().setStringAtMsgTextLayer(QString());
        overlays().setStringAtFileNameLayer(QStringLiteral(" "));
    });
    // The inspector shows the size carried by the signal, while the captions take their frame from
    // contentView itself. The caption position is reset only after the new frame is set, and both
    // steps are skipped when there is no subtitle.
    connect(window, &WindowController::contentSizeChanged, this, [this](QSizeF size) {
        inspector().showContentSize(contentSizeText(size));
        if (captions().iSubtitle()) {
            captions().setFrameSizeToCaption(QSizeF(contentView->size()));
            resetSortedIdxOfCaptions();
        }
    });
    connect(window, &WindowController::playStartedForFullScreen, this, [this] { setPlayPauseButtonState(1); });
    connect(window, &WindowController::pointerHiddenForFullScreen, this, [this] { isHiddenOfMousePointer = true; });
    // isInWindow mirrors the last value signalled, for code here that asks without going through
    // the window controller.
    connect(window, &WindowController::pointerInWindowChanged, this, [this](bool inside) { isInWindow = inside; });
    connect(window, &WindowController::playPauseRequested, this, [this] { clickPlayPauseMenu(); });
    connect(window, &WindowController::seekStepRequested, this, [this](double seconds) { seekStepBy(seconds); });
    connect(window, &WindowController::volumeStepRequested, this,
            [this](bool up) { up ? clickVolumeUpMenu() : clickVolumeDownMenu(); });
    // Triggering the menu's own action runs whatever handler is attached to it. A missing action
    // is passed over, and Qt ignores the trigger while the action is disabled.
    connect(window, &WindowController::openRequested, this, [this] {
        if (QAction* open = menuAction(QStringLiteral("openMenuItem"))) open->trigger();
    });
    // The one address is wrapped in a list, so a recent video goes through openPanelOK like files
    // chosen in a panel.
    connect(window, &WindowController::recentVideoChosen, this, [this](const QUrl& url) { openPanelOK({url}); });
}
