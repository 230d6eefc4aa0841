// Start-up, the layer tree and shut-down of the controller.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "window/ui/content_view.h"
#include "platform/ui/layer_view.h"
#include "app/ui/menus.h"
#include "window/ui/my_window.h"
#include "app/ui/player_commands.h"
#include "app/ui/window_notifications.h"
#include "controller/iso639_codes.h"
#include "controller/ui/inspector.h"
#include "controller/ui/menu_state.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/native_media.h"
#include "controller/ui/title_bar_view.h"
#include "engine/my_caopengl_layer.h"
#include "window/ui/my_view.h"
#include "window/ui/video_surface.h"
#include "window/ui/window_controller.h"
#include "platform/bookmark.h"
#include "platform/defaults.h"
#include "playlist/playlist_model.h"
#include "playlist/sandbox_access.h"
#include "playlist/ui/playlist_controller.h"
#include "playlist/ui/playlist_window.h"
#include "platform/exception_log.h"
#include "platform/localized.h"
#include "platform/ui/command_table.h"
#include "platform/ui/keymap.h"
#include "subtitles/ui/caption_controller.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kInitialWidth = 960;   // the main window before any movie sizes it
constexpr int kInitialHeight = 540;
constexpr int kTerminateSettleMs = 50;  // lets the timers' last ticks finish before teardown

// The control-bar backdrop: a 628 x 45 panel, grey 60/255, of two bands and three hairlines.
constexpr double kPanelWidth = 628;
constexpr double kPanelHeight = 45;
constexpr double kPanelCornerRadius = 7;
constexpr int kPanelGrey = 60;

std::shared_ptr<Layer> makeBand(double width, double height, LayerAttribute edge, double offset, double opacity) {
    auto band = Layer::make();
    const QColor grey(kPanelGrey, kPanelGrey, kPanelGrey);
    band->gradientColors = std::make_pair(grey, grey);
    band->opacity = opacity;
    band->frame = QRectF(0, 0, width, height);
    band->addConstraint({LayerAttribute::MidX, LayerAttribute::MidX});
    band->addConstraint({edge, edge, offset});
    return band;
}

std::shared_ptr<Layer> makeControlBarPanel() {
    auto panel = Layer::make();
    panel->name = QStringLiteral("controlBarPanel");
    panel->frame = QRectF(0, 0, kPanelWidth, kPanelHeight);
    panel->cornerRadius = kPanelCornerRadius;
    panel->masksToBounds = true;
    panel->addConstraint({LayerAttribute::MidX, LayerAttribute::MidX});
    panel->addConstraint({LayerAttribute::MinY, LayerAttribute::MinY});
    panel->insertSublayer(makeBand(628, 13, LayerAttribute::MaxY, 0, 0.9), 0);
    panel->insertSublayer(makeBand(628, 31, LayerAttribute::MaxY, -14, 0.9), 1);
    panel->insertSublayer(makeBand(612, 1, LayerAttribute::MaxY, 0, 0.2), 2);
    panel->insertSublayer(makeBand(628, 1, LayerAttribute::MaxY, -13, 0.9), 3);
    panel->insertSublayer(makeBand(612, 1, LayerAttribute::MinY, 0, 0.2), 4);
    return panel;
}

// Qt's offscreen and minimal platforms have no OpenGL compositing for widgets
// (a QOpenGLWidget crashes them): there the picture area stays empty and the
// movie plays unseen, which is what scripts and widget tests want.
bool canShowOpenGLWidgets() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// A plain auxiliary window; its concern fills it.
QWidget* makeAuxiliaryWindow(const QString& objectName, const QString& title, QWidget* owner) {
    auto* window = new QWidget(owner, Qt::Window);
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

}  // namespace

AppController::AppController() : captionController_(makeCaptionController()) {}

AppController::~AppController() {
    // Work posted for the next run-loop turn captured this controller: run it
    // now, while everything it touches is still alive, rather than after.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    // dealloc: mirror the start-up.
    NotificationCenter::defaultCenter().removeObserver(this);
    delete showWindow;
}

void AppController::setNeedsDisplay() {
    if (layerView) layerView->update();
}

void AppController::awakeFromNib() {
    // 1. The settings table answers every read from here on.
    registerSettingDefaults(Defaults::standard());

    // 2. Main window, layer tree, loading indicator.
    buildMainWindow();
    setupLayers();
    installOverlays();
    installTransport();

    // 4. Auxiliary windows, at their saved places; 5. opened as their settings say.
    buildAuxiliaryWindows();
    createInspector();
    createWindowController();
    restoreWindowPositionsAfterRunning();
    if (Defaults::standard().boolForKey(QStringLiteral("IsShowInspector"))) inspector().showInspector();
    isPlaylistOpened = Defaults::standard().boolForKey(QStringLiteral("IsShowPlaylist"));
    if (isPlaylistOpened) {
        listWindow->show();
        menuAction(QStringLiteral("showPlaylistMenuItem"))->setText(localized(QStringLiteral("HIDE_PLAYLIST")));
    }

    // 6. Main window in front.
    isWillTerminateNotified = false;
    showWindow->show();
    showWindow->raise();
    showWindow->activateWindow();

    // 9. Product name on the (hidden) file-name layer, empty inspector title, bars hidden.
    inspectorTitle = localized(QStringLiteral("NOTOPENEDVIDEO"));
    titleBarView->hide();
    movieControlView->hide();

    // 13. Stored menu states. 14. The language tables.
    applyStoredMenuStates();
    setupISO639Code();

    // 15. Notification wiring, then each concern connects its controls.
    registerNotificationHandlers();
    installLoadingAndTransport();
    installNativeInspectorPreferences();
    installPlaylistAndLibrary();
    installPlaylistWindow();
    installCaptionControls();
    installWindowGeometryAndInput();
    installDesktopIntegration();
    commands().reportRowsWithoutHandler();
}

void AppController::buildMainWindow() {
    showWindow = new MyWindow();
    showWindow->setWindowTitle(QStringLiteral("Zembrix"));
    showWindow->resize(kInitialWidth, kInitialHeight);
    QObject::connect(showWindow, &MyWindow::closeRequested, qApp, &QApplication::quit, Qt::QueuedConnection);

    auto* content = new ContentView(showWindow);
    contentView = content;
    content->setGeometry(showWindow->rect());

    rootLayer = Layer::make();
    rootLayer->name = QStringLiteral("rootLayer");
    layerView = new LayerView(rootLayer, content);
    layerView->setObjectName(QStringLiteral("layerView"));
    dragView = new MyView(content);
    dragView->setObjectName(QStringLiteral("dragView"));

    movieControlLayer = Layer::make();
    movieControlView = new MovieControlView(content);
    titleBarView = new TitleBarView(content);
    titleBarView->setObjectName(QStringLiteral("titleBarView"));

    content->setTitleBarView(titleBarView);
    content->setControlBarView(movieControlView);

    commands_ = std::make_unique<CommandTable>(showWindow);
    addPlayerCommands(*commands_);
    applyKeymapFile(*commands_, standardKeymapPath());
    menus_ = std::make_unique<MenuSet>(showWindow, *commands_);
    mainMenu_ = menus_->menu();
    commands_->setHandler(QStringLiteral("quitMenuItem"), [] { QApplication::quit(); });
    menuState_ = std::make_unique<MenuState>(*commands_, MenuState::Needs{[this] { return movieControlBar(); },
                                                                          [this] { return int(currentEntry().indexPlay); },
                                                                          [this] { return playlistEntryCount(); }});

    // The content view follows the window: it is the whole window, borderless.
    class Resizer : public QObject {
    public:
        Resizer(QWidget* window, QWidget* content) : QObject(window), window_(window), content_(content) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Resize) content_->setGeometry(window_->rect());
            return false;
        }

    private:
        QWidget* window_;
        QWidget* content_;
    };
    showWindow->installEventFilter(new Resizer(showWindow, content));
    WindowNotifications::watch(showWindow);
}

void AppController::setupLayers() {
    // The file-name, message, caption and count-down layers are made by their
    // concerns when they first have something to show.
    // The one engine, and the surface it draws into at the bottom of the content.
    myGLLayer = std::make_unique<MyCAOpenGLLayer>();
    pictureView = canShowOpenGLWidgets() ? new VideoSurface(*myGLLayer, contentView) : new QWidget(contentView);
    pictureView->setObjectName(QStringLiteral("pictureView"));
    pictureView->lower();
    // Nothing to show before the first load, which shows it: the window's grey shows instead of a black surface.
    pictureView->hide();
    static_cast<ContentView*>(contentView)->setFullViews({pictureView, layerView, dragView});
    static_cast<ContentView*>(contentView)->relayout();

    rootPlayListLayer = Layer::make();
    rootPlayListLayer->name = QStringLiteral("rootPlayListLayer");

    movieControlLayer->name = QStringLiteral("movieControlLayer");
    movieControlLayer->insertSublayer(makeControlBarPanel(), 0);
}

void AppController::buildAuxiliaryWindows() {
    iWindow = makeAuxiliaryWindow(QStringLiteral("iWindow"), QObject::tr("Inspector"), showWindow);
    listWindow = makeAuxiliaryWindow(QStringLiteral("listWindow"), QObject::tr("Playlist"), showWindow);
    for (QWidget* window : {iWindow, listWindow}) WindowNotifications::watch(window);
}

void AppController::applyStoredMenuStates() {
    Defaults& defaults = Defaults::standard();
    menuAction(QStringLiteral("autoPlayMenuItem"))->setChecked(defaults.integerForKey(QStringLiteral("AutoPlay")) == 1);
    const QString ratio = defaults.stringForKey(QStringLiteral("AspectRatio"));
    const struct {
        const char* value;
        double ratio;
        const char* item;
    } ratios[] = {{"4:3", 4.0 / 3.0, "s4x3MenuItem"}, {"16:9", 16.0 / 9.0, "s169MenuItem"},
                  {"1.85:1", 1.85, "s185MenuItem"},   {"2.35:1", 2.35, "s235MenuItem"},
                  {"2.40:1", 2.40, "s240MenuItem"}};
    QString marked = QStringLiteral("sarMenuItem");
    for (const auto& r : ratios) {
        if (ratio == QLatin1String(r.value)) {
            windowController_->setCRatio(r.ratio);
            marked = QString::fromLatin1(r.item);
        }
    }
    menuAction(marked)->setChecked(true);
    const bool floating = defaults.integerForKey(QStringLiteral("Awesome")) == 1;
    menuAction(QStringLiteral("awesomeMenuItem"))->setChecked(floating);
    showWindow->setWindowFlag(Qt::WindowStaysOnTopHint, floating);
    menuAction(QStringLiteral("anotherDefaultColorMenuItem"))
        ->setChecked(defaults.integerForKey(QStringLiteral("AnotherDefaultColor")) == 1);
    menuAction(QStringLiteral("changeDecodingMenuItem"))->setChecked(currentDecodingMode() == 0);
}

namespace {

// Qt's quit closes every window before aboutToQuit, where the shut-down runs.
// The windows' close handlers must already know that the player is quitting,
// or every quit would store the inspector and the playlist as closed.
class QuitWatcher : public QObject {
public:
    explicit QuitWatcher(AppController& controller) : QObject(&controller), controller_(controller) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit) controller_.isWillTerminateNotified = true;
        return false;
    }

private:
    AppController& controller_;
};

}  // namespace

void AppController::registerNotificationHandlers() {
    qApp->installEventFilter(new QuitWatcher(*this));
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("NSApplicationWillTerminateNotification"), nullptr,
                       [this](const Notification&) { appWillTerminate(); });
    center.addObserver(this, QStringLiteral("NSApplicationDidFinishLaunchingNotification"), nullptr,
                       [this](const Notification&) { didFinishLaunching(); });
}

void AppController::changeContentViewsWindowBackgroundColor(bool black) {
    if (showWindow) showWindow->setBackgroundBlack(black);
}

void AppController::setupISO639Code() { iso639Tables = std::make_shared<ISO639Tables>(::setupISO639Code()); }

bool AppController::isOSVersionEqualToMajorDotMinorString(const QString& version) {
    return QSysInfo::productVersion().contains(version);
}

void AppController::didFinishLaunching() {
    windowController_->keptFrames.beforeCountScreen = static_cast<int>(QGuiApplication::screens().size());
    restoreWindowPositionsAfterRunning();
}

void AppController::appWillTerminate() {
    if (terminateCount++ > 0) return;
    guardBody(QStringLiteral("appWillTerminate"), [&] {
        // 1. From here on, closing windows leaves their stored open state alone.
        isWillTerminateNotified = true;
        // 2. No more ticks; the last ones settle.
        if (isPreventingSleep) releaseDisplaySleepAssertion();
        if (movieTimer) movieTimer->stop();
        captions().stopCaptionTimer();
        stopHandleAVStatusThread();
        QThread::msleep(kTerminateSettleMs);
        // 3. and 4. The playing movie's position becomes the re-open time; both
        // players stop.
        {
            std::lock_guard movie(movieMutex);
            if (player) {
                player->setRate(0.0);
                if (isAutoPlayed) currentEntry().reOpenCTimeSec = player->currentTime();
            }
            if (myGLLayer->isAlsoHaveMovie()) {
                myGLLayer->setRate(0.0);
                if (isAutoPlayed) currentEntry().reOpenCTimeSec = finalCurrentTimeSecForFF();
                if (pictureView) pictureView->hide();
            }
        }
        releaseNativePlayer();
        myGLLayer->cleanBeforeQuit();
        // 5. The records, with that position.
        storePlaybackRecordsAtQuit();
        // 6. Nothing of the movie stays on screen.
        captions().removeAllTextLayer();
        setStringAtFileNameLayer(QString());
        inspectorTitle.clear();
        // 7. The window frames.
        storeWindowPositionsBeforeQuit();
        // 8. Access to what the user opened, and to the where folder, ends with the run.
        if (playlist_) playlist_->stopAccessingOpenedFiles();
    });
}
