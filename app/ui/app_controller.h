// AppController: the one controller of the player.
//
// It owns everything for the whole run: the main window and the auxiliary
// windows, the layer tree over the picture, the one engine, the playlist model,
// the timers and, per loaded movie, the subtitle set. It is big by contract,
// not by file: its operations live in one source file per concern, in the
// folder of that concern (loading and transport in controller/ui, playlist
// operations in playlist/ui, window sizing in window/ui, ...). The sections
// below mirror that split; each concern declares its own fields and members in
// its own section.
//
// Threads: every member runs on the main thread unless its comment says
// otherwise. Workers reach the controller only through performOnMainThread.
// Locks, outer first: resetMutex or seekingMutex, then movieMutex, then the
// engine's locks.
#pragma once

#include "platform/layer.h"
#include "platform/named_mutex.h"
#include "platform/notification_center.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QWidget;
class MyWindow;
class LayerView;
class MyCAOpenGLLayer;

class AppController : public QObject {
    Q_OBJECT

public:
    AppController();
    ~AppController() override;  // dealloc

    // ==== start-up, layer tree and shut-down (app/ui) ====
    void awakeFromNib();
    void setupLayers();
    void changeContentViewsWindowBackgroundColor(bool black);
    void setupISO639Code();
    static bool isOSVersionEqualToMajorDotMinorString(const QString& version);
    void didFinishLaunching();
    void appWillTerminate();
    // The menu item with the given object name ("forwardMenuItem", ...), created
    // disabled in menus.cpp; concerns connect their handlers to it.
    QAction* menuAction(const QString& name) const;
    QMenu* mainMenu() const { return mainMenu_; }
    // Repaints the layer tree over the picture after a change.
    void setNeedsDisplay();

    // Windows and views.
    MyWindow* showWindow = nullptr;
    QWidget* contentView = nullptr;
    QWidget* pictureView = nullptr;   // the picture at the bottom of the content view
    LayerView* layerView = nullptr;   // paints rootLayer over the picture
    QWidget* titleBarView = nullptr;
    QWidget* movieControlView = nullptr;
    QWidget* dragView = nullptr;      // receives drops and gestures (MyView)
    QWidget* iWindow = nullptr;       // inspector
    QWidget* listWindow = nullptr;    // playlist
    QWidget* pWindow = nullptr;       // preferences
    QWidget* pi = nullptr;            // the loading indicator

    // Layers.
    std::shared_ptr<Layer> rootLayer;
    std::shared_ptr<Layer> rootPlayListLayer;
    std::shared_ptr<Layer> movieControlLayer;
    std::shared_ptr<Layer> playerLayer;
    std::shared_ptr<Layer> playListLayer;
    std::shared_ptr<TextLayer> rootBackTextLayer, rootForeTextLayer;
    std::shared_ptr<TextLayer> rootTopBackTextLayer, rootTopForeTextLayer;
    std::shared_ptr<TextLayer> rootBackMsgTextLayer, rootForeMsgTextLayer;
    std::shared_ptr<TextLayer> rootBackFileNameLayer, rootForeFileNameLayer;
    std::shared_ptr<TextLayer> countDownTextLayer;

    // The engine, created at start-up and kept for the whole run.
    std::unique_ptr<MyCAOpenGLLayer> myGLLayer;

    // Lock objects.
    NamedMutex movieMutex{"movie", lock_rank::movie};
    NamedMutex seekingMutex{"seeking", lock_rank::seeking};
    NamedMutex encodingMutex{"encoding", lock_rank::encoding};
    NamedMutex continueOpenMutex{"continueOpen", lock_rank::continueOpen};
    NamedMutex modeMutex{"mode", lock_rank::mode};
    NamedMutex resetMutex{"reset", lock_rank::reset};

    // State of the initial-values table.
    bool isWillTerminateNotified = false;
    bool isPreferencesOpened = false;
    bool isInspectorOpened = false;
    bool isPlaylistOpened = false;
    int indexPlay = 0;
    int playlistMode = 1;
    int indexList = 0;
    int countDesktopDragFile = 0;
    int keyCountClick = 0;
    int countPlay = 0;
    int countPercentageQuater = 0;
    int countEnergy = 0;
    int countMouse = 0;
    int countFinalForFF = 0;
    int countSoundCaption = 0;
    double reOpenCTimeSec = 0.0;
    int reOpenAudioIdx = -100;
    QVariantList reOpenSubtitleIdxs;
    QVariantMap reOpenDelayDic;
    QUrl reOpenURL;
    bool reOpenDone = false;
    bool isAutoPlayed = false;
    bool isDoubleClickedPlayList = false;
    bool isNoAudibleTracksInNativeMode = false;
    bool isPreventingSleep = false;
    bool isHiddenOfMousePointer = false;
    bool isEndForFF = false;
    bool isAlarmedSkippingOnFF = false;
    bool isProcessVideoFormat = false;
    bool isProcessSoundFormat = false;
    bool isAVForceCancel = false;
    bool isEnableStoreTempPositions = false;
    bool isCaptionON = true;
    bool isAutomaticStartPlay = true;
    bool isInWindow = true;
    double currentPlayPercentage = -100.0;
    QPointF oldPoint;
    double cTimeSecForFF = 0.0;
    int beforeCountScreen = 1;
    QString beforeShowWindowSizeString = QStringLiteral(" ");
    QString beforeMainWindowSizeStringInDual = QStringLiteral(" ");
    QString beforeInspectorWindowSizeStringInDual = QStringLiteral(" ");
    QString beforePlaylistWindowSizeStringInDual = QStringLiteral(" ");
    QStringList openedListTitles;
    QList<QUrl> openedSubtitleFileURLs;
    QList<QUrl> openedVideoFileURLs;
    QList<QUrl> openedFolderURLs;
    QList<QUrl> mustStopSecurityAccessQ;
    QVariantList playSize;
    QVariantMap recentStoredItemsInPlaylist;
    double cRatio = 0.0;  // chosen aspect ratio; 0 = the movie's own
    // The inspector's title line (the name of the movie, or "NOTOPENEDVIDEO").
    QString inspectorTitle;
    // Counts how often the shut-down ran; it must run once per process.
    int terminateCount = 0;

    // ==== loading, timer and transport (controller/ui) ====

    // ==== native mode (controller/ui) ====

    // ==== inspector, overlays, preferences, menu state (controller/ui) ====

    // ==== captions: layout, loading, controls (subtitles/ui) ====

    // ==== playlist: opening, records, resume, sequencing (playlist/ui) ====

    // ==== playlist window: view, slide, reset and Trash (playlist/ui) ====

    // ==== window geometry, positions, input (window/ui) ====

    // ==== desktop integration (platform, app/ui) ====

private:
    void buildMainWindow();
    void buildAuxiliaryWindows();
    void registerNotificationHandlers();
    void applyStoredMenuStates();

    QMenu* mainMenu_ = nullptr;
    std::unique_ptr<class MenuSet> menus_;
};
