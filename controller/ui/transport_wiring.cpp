// Connecting the bars, the transport's menu items and the engine's audio-codec
// notification to the controller, once at start-up.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/title_bar_view.h"
#include "controller/ui/value_slider.h"
#include "engine/my_caopengl_layer.h"

#include <QAction>
#include <QLabel>

namespace {

// The inspector's decoder lines, until the inspector lays them out itself.
QLabel* makeInspectorLine(const QString& objectName, const QString& text, QWidget* inspector) {
    auto* label = new QLabel(text, inspector);
    label->setObjectName(objectName);
    return label;
}

}  // namespace

void AppController::installLoadingAndTransport() {
    MovieControlView* bar = movieControlBar();
    fullWindowButton = bar->fullWindowButton;
    closeBT = titleBar()->closeBT;
    minBT = titleBar()->minBT;
    zoomBT = titleBar()->zoomBT;
    bar->setMenu(mainMenu());
    if (!decodingLabel) decodingLabel = makeInspectorLine(QStringLiteral("decodingLabel"), {}, iWindow);
    if (!h264Label) h264Label = makeInspectorLine(QStringLiteral("h264Label"), QStringLiteral(" "), iWindow);
    setDecodingLabelText(currentDecodingMode() == kFFDecodingMode ? QStringLiteral("FF") : QStringLiteral("NT"));
    setVolumeSliderValue(storedVolume());

    connect(bar->playPauseButton, &QAbstractButton::clicked, this, &AppController::clickPlayPauseButton);
    connect(bar->muteButton, &QAbstractButton::clicked, this, &AppController::clickMuteButton);
    connect(bar->timeSlider, &ValueSlider::moved, this, &AppController::clickTimeSlider);
    connect(bar->volumeSlider, &ValueSlider::moved, this, &AppController::clickVolumeSlider);

    const struct {
        const char* item;
        void (AppController::*action)();
        bool alwaysEnabled;  // the others follow the play controls
    } items[] = {
        {"playPauseMenuItem", &AppController::clickPlayPauseMenu, true},
        {"forwardMenuItem", &AppController::clickForwardMenu, false},
        {"backwardMenuItem", &AppController::clickBackwardMenu, false},
        {"skipForwardMenuItem", &AppController::clickSkipForwardMenu, false},
        {"forwardMoreMenuItem", &AppController::clickForwardMoreMenu, false},
        {"backwardMoreMenuItem", &AppController::clickBackwardMoreMenu, false},
        {"screenshotMenuItem", &AppController::clickScreenshotMenu, false},
        {"volumeUpMenuItem", &AppController::clickVolumeUpMenu, true},
        {"volumeDownMenuItem", &AppController::clickVolumeDownMenu, true},
        {"muteMenuItem", &AppController::clickMuteButton, true},
    };
    for (const auto& item : items) {
        QAction* action = menuAction(QString::fromLatin1(item.item));
        if (!action) continue;
        connect(action, &QAction::triggered, this, item.action);
        if (item.alwaysEnabled) action->setEnabled(true);
    }
    // The bar's window buttons do what their menu items do.
    const std::pair<QAbstractButton*, const char*> windowButtons[] = {
        {bar->showInspectorButton, "showInspectorMenuItem"}, {bar->showPlaylistButton, "showPlaylistMenuItem"}};
    for (const auto& [button, item] : windowButtons)
        if (QAction* action = menuAction(QString::fromLatin1(item))) connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    if (QAction* change = menuAction(QStringLiteral("changeDecodingMenuItem"))) {
        connect(change, &QAction::triggered, this, [this, change] { clickChangeDecoding(change); });
        change->setEnabled(true);
    }
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("MYOpenGLLayerAudioCodecError"), nullptr,
        [this](const Notification& notification) { alertWhenAudioDecodingErrorInOpenGLLayer(notification); });
}
