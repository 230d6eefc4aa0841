// Making the transport over the players of both modes, and connecting the
// bars, the transport's menu items and the engine's audio-codec notification,
// once at start-up.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/playback_backend_ff.h"
#include "controller/ui/playback_backend_native.h"
#include "controller/ui/transport.h"
#include "controller/ui/transport_bar_view.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/title_bar_view.h"
#include "controller/ui/value_slider.h"
#include "engine/my_caopengl_layer.h"
#include "platform/ui/command_table.h"
#include "playlist/playlist_model.h"

#include <QAction>
#include <QLabel>

namespace {

// The inspector's decoder lines, until the inspector lays them out itself.
QLabel* makeInspectorLine(const QString& objectName, const QString& text, QWidget* inspector) {
    // The inspector widget becomes the label's parent and deletes it, so callers keep a plain
    // pointer and must not free it.
    auto* label = new QLabel(text, inspector);
    label->setObjectName(objectName);
    return label;
}

// The file list of the playlist window (as opposed to the group list).
constexpr int kFileListMode = 1;
// The playlist redraws the current row from its cache while this is set.
constexpr int kReuseRowCache = 1;

// Each function holds a reference to the controller, which therefore has to outlive the transport.
// Nothing is copied when the needs are made: the current entry, the flags and the volume are read
// at each call, so a change of entry is seen without wiring anything again.
Transport::Needs transportNeeds(AppController& c) {
    Transport::Needs needs;
    needs.showMessage = [&c](const QString& text, double seconds) { c.showMessageThenHide(text, seconds); };
    needs.hideMessages = [&c] { c.hideMessageLayersIfShown(); };
    needs.resetCaptionIndex = [&c] { c.resetSortedIdxOfCaptions(); };
    needs.isFileListShown = [&c] { return c.playlistMode() == kFileListMode && c.isPlaylistOpened; };
    needs.refreshCurrentRow = [&c](const QString& tag) { c.postUpdateCurrentRowOnly(tag); };
    needs.forgetReusedRow = [&c] {
        if (c.countPercentageQuater == kReuseRowCache) c.countPercentageQuater = 0;
    };
    needs.isAnyMovieLoaded = [&c] { return c.isAnyMovieLoaded(); };
    needs.reOpenCurrentEntry = [&c] { c.reOpenCurrentEntry(); };
    needs.storedVolume = [&c] { return c.storedVolume(); };
    needs.storeVolume = [&c](float volume) { c.storeVolume(volume); };
    needs.isAutoPlayed = [&c] { return c.isAutoPlayed; };
    // The transport can only set this flag. It is cleared from the playlist window's side, through
    // forgetLoadedMoviePosition.
    needs.setAutoPlayed = [&c] { c.isAutoPlayed = true; };
    needs.hasEntryToResume = [&c] { return !c.currentEntry().url().isEmpty(); };
    needs.storedResumePosition = [&c] { return c.currentEntry().reOpenCTimeSec; };
    // The position is written into whichever entry is current at the time of the call, so it has
    // to be stored before the playlist moves on to another entry.
    needs.setStoredResumePosition = [&c](double seconds) { c.currentEntry().reOpenCTimeSec = seconds; };
    needs.isAutomaticStartPlay = [&c] { return c.isAutomaticStartPlay; };
    needs.isEntryMarkedPlayed = [&c] { return c.currentEntry().reOpenDone; };
    needs.pointerLocation = [&c] { return c.pointerLocation(); };
    needs.isAnyMouseButtonPressed = [&c] { return c.isAnyMouseButtonPressed(); };
    needs.isPointerOverControlBar = [&c] { return c.isPointerOverControlBar(); };
    needs.isPointerInWindow = [&c] { return c.isInWindow; };
    needs.isKeyMessagePending = [&c] { return c.keyCountClick() != 0; };
    needs.isPointerHidden = [&c] { return c.isHiddenOfMousePointer; };
    // Only hiding needs a call to the platform; passing false just clears the flag.
    needs.setPointerHidden = [&c](bool hidden) {
        if (hidden) c.hidePointerUntilMouseMoves();
        c.isHiddenOfMousePointer = hidden;
    };
    needs.revealStripOfControlBar = [&c] { return c.revealStripOfControlBar(); };
    needs.isPreventingSleep = [&c] { return c.isPreventingSleep; };
    needs.preventSleep = [&c](bool prevent) {
        // The flag follows the result of the call, not the wish. If the inhibitor gives no cookie,
        // preventSleep(true) leaves isPreventingSleep false; if a release fails, it stays true.
        if (prevent ? c.createDisplaySleepAssertion() : c.releaseDisplaySleepAssertion()) c.isPreventingSleep = prevent;
    };
    needs.scheduleAfter = [&c](double seconds, std::function<void()> task) { c.scheduleAfter(seconds, std::move(task)); };
    return needs;
}

}  // namespace

// The view and both backends are made first because the transport is built on references to them,
// and the controller's members keep them alive. The engine layer must already exist. The transport
// starts on the FF backend until useBackendOfDecodingMode chooses again, and
// installLoadingAndTransport needs the transport made here.
void AppController::installTransport() {
    transportView = std::make_shared<TransportBarView>(
        TransportBarView::Widgets{movieControlView, titleBarView, decodingLabel, h264Label});
    ffBackend = std::make_shared<FfPlaybackBackend>(*myGLLayer, movieMutex);
    nativeBackend = std::make_shared<NativePlaybackBackend>(player, movieMutex);
    transport_ = std::make_shared<Transport>(*ffBackend, *transportView, movieMutex, seekingMutex, transportNeeds(*this));
    // With the controller as receiver, Qt drops these connections when either side is destroyed,
    // and a signal emitted from another thread is queued to the controller's thread.
    connect(transport_.get(), &Transport::entryPlayed, this, &AppController::markCurrentEntryPlayed);
    connect(transport_.get(), &Transport::movieEnded, this, &AppController::startFollowingEntryAfterEnd);
}

// Only kFFDecodingMode picks the FF backend; any other value gets the native one. installTransport
// must have run before.
void AppController::useBackendOfDecodingMode(int mode) {
    if (mode == kFFDecodingMode) {
        transport_->useBackend(*ffBackend);
    } else {
        transport_->useBackend(*nativeBackend);
    }
}

// Run this once, after installTransport and after both bars exist, as none of them is checked for
// null. A second run would connect the buttons again, and one click would then act twice.
void AppController::installLoadingAndTransport() {
    MovieControlView* bar = movieControlBar();
    fullWindowButton = bar->fullWindowButton;
    closeBT = titleBar()->closeBT;
    minBT = titleBar()->minBT;
    zoomBT = titleBar()->zoomBT;
    bar->setMenu(mainMenu());
    // A label that is already set is kept; only a missing one is made, as a child of the inspector
    // window.
    if (!decodingLabel) decodingLabel = makeInspectorLine(QStringLiteral("decodingLabel"), {}, iWindow);
    if (!h264Label) h264Label = makeInspectorLine(QStringLiteral("h264Label"), QStringLiteral(" "), iWindow);
    setDecodingLabelText(currentDecodingMode() == kFFDecodingMode ? QStringLiteral("FF") : QStringLiteral("NT"));
    // The slider is set before its moved signal is connected below, so putting the stored volume
    // in place can't reach clickVolumeSlider as if the user had dragged it.
    setVolumeSliderValue(storedVolume());

    // The menu handlers below keep this raw pointer, so transport_ must not be replaced while they
    // are attached.
    Transport* transport = transport_.get();
    connect(bar->playPauseButton, &QAbstractButton::clicked, transport, &Transport::clickPlayPauseButton);
    connect(bar->muteButton, &QAbstractButton::clicked, transport, &Transport::clickMuteButton);
    connect(bar->timeSlider, &ValueSlider::moved, transport, &Transport::clickTimeSlider);
    connect(bar->volumeSlider, &ValueSlider::moved, transport, &Transport::clickVolumeSlider);

    // Each row pairs a menu item's name with a Transport member that takes no arguments; a new
    // item of that kind needs only a new row. Mute shares clickMuteButton with the bar's button,
    // while play/pause has one member for the menu and another for the button.
    const struct {
        const char* item;
        void (Transport::*action)();
    } items[] = {
        {"playPauseMenuItem", &Transport::clickPlayPauseMenu},
        {"forwardMenuItem", &Transport::clickForwardMenu},
        {"backwardMenuItem", &Transport::clickBackwardMenu},
        {"skipForwardMenuItem", &Transport::clickSkipForwardMenu},
        {"forwardMoreMenuItem", &Transport::clickForwardMoreMenu},
        {"backwardMoreMenuItem", &Transport::clickBackwardMoreMenu},
        {"volumeUpMenuItem", &Transport::clickVolumeUpMenu},
        {"volumeDownMenuItem", &Transport::clickVolumeDownMenu},
        {"muteMenuItem", &Transport::clickMuteButton},
    };
    // The member pointer is copied into the handler, since the table is local and is gone once
    // this function returns; a reference to the row would dangle.
    for (const auto& item : items)
        commands().setHandler(QString::fromLatin1(item.item), [transport, action = item.action] { (transport->*action)(); });
    commands().setHandler(QStringLiteral("screenshotMenuItem"), [this] { clickScreenshotMenu(); });
    // The bar's window buttons do what their menu items do.
    const std::pair<QAbstractButton*, const char*> windowButtons[] = {
        {bar->showInspectorButton, "showInspectorMenuItem"}, {bar->showPlaylistButton, "showPlaylistMenuItem"}};
    // The button triggers the menu's own action, so both take the same path through the command's
    // handler. If the menu has no such item, the button stays unconnected.
    for (const auto& [button, item] : windowButtons)
        if (QAction* action = menuAction(QString::fromLatin1(item))) connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    commands().setHandler(QStringLiteral("changeDecodingMenuItem"), [this](QAction* change) { clickChangeDecoding(change); });
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("MYOpenGLLayerAudioCodecError"), nullptr,
        [this](const Notification& notification) { alertWhenAudioDecodingErrorInOpenGLLayer(notification); });
}
