// Connecting the bars, the transport's menu items and the engine's audio-codec
// notification to the controller, once at start-up.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/title_bar_view.h"
#include "controller/ui/value_slider.h"
#include "engine/my_caopengl_layer.h"
#include "platform/ui/command_table.h"

#include <QAction>
#include <QLabel>

namespace {

// The inspector's decoder lines, until the inspector lays them out itself.
QLabel* makeInspectorLine(const QString& objectName, const QString& text, QWidget* inspector) {
    // The parent owns the label and deletes it, so callers keep only a plain pointer.
    auto* label = new QLabel(text, inspector);
    label->setObjectName(objectName);
    return label;
}

}  // namespace

// Must run once, after the bars and iWindow exist: a second run would double the connections, and
// one click on play would then toggle twice.
void AppController::installLoadingAndTransport() {
    MovieControlView* bar = movieControlBar();
    fullWindowButton = bar->fullWindowButton;
    closeBT = titleBar()->closeBT;
    minBT = titleBar()->minBT;
    zoomBT = titleBar()->zoomBT;
    bar->setMenu(mainMenu());
    // A label that already exists is kept. Both are settled before the decoder text is set below.
    if (!decodingLabel) decodingLabel = makeInspectorLine(QStringLiteral("decodingLabel"), {}, iWindow);
    if (!h264Label) h264Label = makeInspectorLine(QStringLiteral("h264Label"), QStringLiteral(" "), iWindow);
    // The tick's skipping mark compares against these exact texts: it turns "FF." back into "FF"
    // and leaves "NT" alone.
    setDecodingLabelText(currentDecodingMode() == kFFDecodingMode ? QStringLiteral("FF") : QStringLiteral("NT"));
    // The stored volume is set before the slider's moved signal is connected, so restoring it
    // cannot run clickVolumeSlider.
    setVolumeSliderValue(storedVolume());

    // A checkable button toggles before it emits clicked, so this handler finds the new state; the
    // menu item leaves the button untouched and has its own handler in the table below.
    connect(bar->playPauseButton, &QAbstractButton::clicked, this, &AppController::clickPlayPauseButton);
    connect(bar->muteButton, &QAbstractButton::clicked, this, &AppController::clickMuteButton);
    connect(bar->timeSlider, &ValueSlider::moved, this, &AppController::clickTimeSlider);
    connect(bar->volumeSlider, &ValueSlider::moved, this, &AppController::clickVolumeSlider);

    // Pairs each menu item's name with the member it runs. The mute item shares the bar button's
    // action, so both take one path.
    const struct {
        const char* item;
        void (AppController::*action)();
    } items[] = {
        {"playPauseMenuItem", &AppController::clickPlayPauseMenu},
        {"forwardMenuItem", &AppController::clickForwardMenu},
        {"backwardMenuItem", &AppController::clickBackwardMenu},
        {"skipForwardMenuItem", &AppController::clickSkipForwardMenu},
        {"forwardMoreMenuItem", &AppController::clickForwardMoreMenu},
        {"backwardMoreMenuItem", &AppController::clickBackwardMoreMenu},
        {"screenshotMenuItem", &AppController::clickScreenshotMenu},
        {"volumeUpMenuItem", &AppController::clickVolumeUpMenu},
        {"volumeDownMenuItem", &AppController::clickVolumeDownMenu},
        {"muteMenuItem", &AppController::clickMuteButton},
    };
    // The member pointer is copied into the lambda because the table is a local array, gone by the
    // time a handler runs.
    for (const auto& item : items)
        commands().setHandler(QString::fromLatin1(item.item), [this, action = item.action] { (this->*action)(); });
    // The bar's window buttons do what their menu items do.
    const std::pair<QAbstractButton*, const char*> windowButtons[] = {
        {bar->showInspectorButton, "showInspectorMenuItem"}, {bar->showPlaylistButton, "showPlaylistMenuItem"}};
    // Triggering the action makes the button obey the item's enabled state as well. Without such
    // an action the button stays unconnected.
    for (const auto& [button, item] : windowButtons)
        if (QAction* action = menuAction(QString::fromLatin1(item))) connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    // Set apart from the table because its handler needs the QAction itself, which the table's
    // members do not take.
    commands().setHandler(QStringLiteral("changeDecodingMenuItem"), [this](QAction* change) { clickChangeDecoding(change); });
    // The callback captures this, so the registration must not outlive the controller.
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("MYOpenGLLayerAudioCodecError"), nullptr,
        [this](const Notification& notification) { alertWhenAudioDecodingErrorInOpenGLLayer(notification); });
}
