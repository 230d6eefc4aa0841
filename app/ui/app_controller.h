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
class PlaylistController;
class PlaylistWindow;
class Inspector;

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
    std::shared_ptr<struct ISO639Tables> iso639Tables;  // the inspector's language names
    static bool isOSVersionEqualToMajorDotMinorString(const QString& version);
    void didFinishLaunching();
    void appWillTerminate();
    // The player's commands (app/ui/player_commands.cpp): each concern attaches
    // its handlers, the menu state enables their groups.
    class CommandTable& commands() const;
    // The action of the command with the given name ("forwardMenuItem", ...).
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

    // Layers.
    std::shared_ptr<Layer> rootLayer;
    std::shared_ptr<Layer> rootPlayListLayer;
    std::shared_ptr<Layer> movieControlLayer;
    std::shared_ptr<Layer> playerLayer;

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
    bool isPlaylistOpened = false;
    int countPercentageQuater = 0;
    int countSoundCaption = 0;
    bool isAutoPlayed = false;
    bool isNoAudibleTracksInNativeMode = false;
    bool isPreventingSleep = false;
    bool isHiddenOfMousePointer = false;
    bool isProcessVideoFormat = false;
    bool isProcessSoundFormat = false;
    bool isAVForceCancel = false;
    bool isAutomaticStartPlay = true;
    bool isInWindow = true;
    // The inspector's title line (the name of the movie, or "NOTOPENEDVIDEO").
    QString inspectorTitle;
    // Counts how often the shut-down ran; it must run once per process.
    int terminateCount = 0;

    // ==== loading, timer and transport (controller/ui) ====
    // Called once at the end of awakeFromNib, when the windows, bars and menus
    // exist: takes the bars' controls, connects them and the transport's menu
    // items, registers the audio-codec alert. (app/ui/transport_wiring.cpp)
    void installLoadingAndTransport();
    // movieControlView and titleBarView as what they are.
    class MovieControlView* movieControlBar() const;
    class TitleBarView* titleBar() const;

    // Loading and the decoding mode (controller/ui/movie_loading.cpp, decoding_mode.cpp).
    void cleanBeforeLoading();
    void loadMovieFile(const QUrl& url);
    void loadMovieFileForFF(const QUrl& url);
    void leaveUnplayableEntry();                  // the native-mode container alert cancelled
    void stopHandleAVStatusThread();
    std::shared_ptr<class StatusThread> handleAVStatusThread;  // native mode starts it
    void clickChangeDecoding(QAction* sender);
    void pauseKeepingPosition();                  // leaving a mode: rate 0, reOpenCTimeSec once auto-played
    void clickDecodingPUBT(int indexOfSelectedItem);
    void clickIsGPUAccCheck(int state);
    void clickIs10bitModeCheck(int state);
    void alertWhenAudioDecodingErrorInOpenGLLayer(const Notification& notification);  // any thread
    void alertWhenAudioDecodingError();
    QLabel* decodingLabel = nullptr;              // inspector lines; the inspector assigns them
    QLabel* h264Label = nullptr;

    // The movie timer (controller/ui/movie_timer.cpp).
    QPointer<QTimer> movieTimer;                  // every 0.4 s between a load and the next clean-up
    quint32 energyAssertionID = 0;                // the screen-saver inhibition's cookie
    // The last step of every caption load (encodingMutex held): the movie
    // timer; the caption load then starts its caption timer when it has captions.
    void startMovieTimerAndCaptionTimer();
    // S: the picture at its own size into the Pictures folder (app/ui/screenshot.cpp).
    void clickScreenshotMenu();
    QString saveScreenshotOfPicture();           // the path written, empty on failure
    // The transport over the player of the decoding mode (controller/ui/transport.h),
    // made by awakeFromNib once the engine exists (app/ui/transport_wiring.cpp).
    // Every load hands it the player of its mode.
    void installTransport();
    void useBackendOfDecodingMode(int mode);
    class Transport& transport() { return *transport_; }
    std::shared_ptr<class TransportBarView> transportView;
    std::shared_ptr<class FfPlaybackBackend> ffBackend;
    std::shared_ptr<class NativePlaybackBackend> nativeBackend;
    std::shared_ptr<class Transport> transport_;
    double finalCurrentTimeSecForFF();            // the engine's position; takes movieMutex
    bool isAnyMovieLoaded();                      // a native player, or an engine with a movie
    // forwarders until the callers hold the component (app/ui/forward_transport.cpp)
    void updateCurrentTimeAndSliderBeforeShowMovieController();
    void clickPlayPauseButton();
    void clickPlayPauseMenu();
    void clickTimeSlider();
    void clickForwardMenu();
    void clickBackwardMenu();
    void clickSkipForwardMenu();
    void seekStepBy(double seconds);
    void clickVolumeSlider();
    void clickVolumeUpMenu();
    void clickVolumeDownMenu();
    void clickMuteButton();
    float transportRate();
    bool setTransportRate(float rate, bool multiPlay);
    // What the transport reads and sets: the controls are forwarders until the callers hold the
    // component (app/ui/forward_transport.cpp), the services are in app/ui/transport_controls.cpp.
    int playPauseButtonState() const;
    void setPlayPauseButtonState(int state);
    double timeSliderMaxValue() const;
    void setTimeSliderMaxValue(double maximum);
    double timeSliderValue() const;
    void setTimeSliderValue(double value);
    void setCurrentTimeLabelText(const QString& text);
    void setDurationTimeLabelText(const QString& text);
    QString decodingLabelText() const;
    void setDecodingLabelText(const QString& text);
    QString h264LabelText() const;
    void setH264LabelText(const QString& text);
    float volumeSliderValue() const;
    void setVolumeSliderValue(float volume);
    float storedVolume() const;
    void storeVolume(float volume);
    bool isMovieControlViewShown() const;
    void setMovieControlViewShown(bool shown);
    bool isTitleBarViewShown() const;
    bool isPointerOverControlBar() const;         // the bar is shown and the pointer on it
    QPointF pointerLocation() const;              // screen points, y up
    bool isAnyMouseButtonPressed() const;
    void hidePointerUntilMouseMoves();
    struct RevealStrip revealStripOfControlBar() const;
    bool createDisplaySleepAssertion();
    bool releaseDisplaySleepAssertion();
    void scheduleAfter(double seconds, std::function<void()> task);
    std::shared_ptr<class Scheduler> scheduler;   // the run loop; tests put a manual clock here
    // What the transport's and the loading's needs call in the other concerns
    // (app/ui/transport_bridges.cpp).
    void hideMessageLayersIfShown();
    void resetSortedIdxOfCaptions();
    void postUpdateCurrentRowOnly(const QString& tag);
    void markCurrentEntryPlayed();                // the played flag, Move to Trash, the playlist row
    void startFollowingEntryAfterEnd();           // the next entry, skipping Blu-ray streams
    void reOpenCurrentEntry();                    // reOpenFile
    void showPictureOfEngine(bool shown);         // the engine's picture at the bottom of the content
    void clearOverlaysAndListsBeforeLoading();    // clean-up steps 8, 9, 11 and 12 of other concerns
    void showLoadedEntryInPlaylist(bool loaded);  // table refresh, count field, playlist controls
    void showPlaylistWindowAfterFailure();
    void fillInspectorAfterOpen(const QUrl& url); // name, formats, decoder labels
    void loadCaptionsAndStartTimers(const QUrl& url);
    void setEnableControlsForLoad(bool loaded);   // play group on load; play, playlist, captions off at clean-up
    bool isPlaylistEmpty() const;
    QString displayNameOfEntry(const QUrl& url);  // realFileNameStringWhetherBDMV
    void showFileNameOnOverlay(const QString& name);
    void stopLoadingIndicator();

    // ==== native mode (controller/ui) ====
    // Called once at the end of awakeFromNib, after the other concerns'
    // installs: the native picture view, the inspector's and the preferences
    // window's contents, their menu items and window notifications.
    // (app/ui/native_inspector_preferences_wiring.cpp)
    void installNativeInspectorPreferences();
    // Native playback on the platform's media framework (controller/ui/native_loading.cpp,
    // native_final_stage.cpp; its transport is the Transport over NativePlaybackBackend).
    // The load the native handlers belong to (its media and its watchdog's
    // cancel mark). Every native load replaces it and the clean-up drops it; a
    // handler or a count-down of an abandoned load finds it changed and ends silently.
    std::shared_ptr<struct NativeLoad> nativeLoad;
    // The native player: set once the asset has loaded, null outside native playback.
    std::shared_ptr<class NativeMedia> player;
    class NativeVideoView* playerView = nullptr;  // its picture, hidden until the first frame
    // Makes the media of a native load; Qt Multimedia unless a test puts its own here.
    std::function<std::unique_ptr<NativeMedia>(const QUrl&)> makeNativeMedia;
    void loadMovieFileForNT(const QUrl& url);
    void doingLoaded();
    void doingFailed(const QString& description);
    void doingCancelled();
    void doingProtected();
    void doingNotPlayable();
    void observePlayerItemStatusFailed(const QString& description);  // "player.currentItem.status" = failed
    void observePlayerLayerReadyForDisplay();                         // "playerLayer.readyForDisplay" = YES
    void finallyLoadMovieFileForNT();  // movieMutex for the tracks, size and picture, released before the caption load
    QString unSupportedAudioCodecsInVideoFileOnNativeMode() const;    // null when there are none
    // Clean-up before a load: the player paused, its picture hidden and
    // cleared, the player and the load released. Safe without a player.
    void releaseNativePlayer();
    bool isNativePlayerLoaded() const;

    // ==== inspector, overlays, preferences, menu state (controller/ui) ====
    // The overlays over the picture: messages, the file name, the count-down and
    // the loading indicator (window/ui/overlays.h), made in awakeFromNib.
    void installOverlays();
    class Overlays& overlays() const;
    std::shared_ptr<class Overlays> overlays_;
    // Forwarders until the callers hold the component (app/ui/forward_overlays.cpp).
    void setStringAtFileNameLayer(const QString& name);
    void setStringAtMsgTextLayer(const QString& text);
    void showMessageThenHide(const QString& text, double seconds);
    void displayCountDownNumber(const QString& number);
    void removeCountDownTextLayer();
    void stopLoadingPI();  // any thread
    void stopLPI();
    int keyCountClick() const;  // message hidings pending: the pointer stays while any is

    // Control groups enabled together as a movie loads and unloads (controller/ui/menu_state.h):
    // forwarders until the callers hold the component.
    void setEnableViewMenuItems(bool flag);
    void setEnableMenuItemInFullScreen(bool flag);
    void setEnableControlAboutCaption(bool flag);
    void setEnableControlAboutPlay(bool flag);
    void setEnableControlAboutPlayList(bool flag);
    int playlistEntryCount() const;  // entries of the file playlist

    // The inspector (controller/ui/inspector.h), built inside iWindow.
    void createInspector();
    Inspector& inspector() const { return *inspector_; }
    std::unique_ptr<Inspector> inspector_;
    // Window toggles of the playlist, with its stored open state.
    void clickShowPlaylistMenu(QAction* sender);
    void willClosePlaylist(const Notification& notification);

    // The preferences window and its settings (controller/ui/preferences.h),
    // made in installNativeInspectorPreferences.
    void installPreferences();
    class Preferences& preferences() const;
    std::shared_ptr<class Preferences> preferences_;
    // Forwarders until the callers hold the component (app/ui/forward_preferences.cpp).
    void setNameAtFontNameButtonWithNewFont(const QFont& font);


    // ==== captions: layout, loading, controls (subtitles/ui) ====
    // The captions' component, made with the controller; its Needs call into
    // the other concerns (app/ui/caption_needs.cpp).
    class CaptionController& captions() const;
    // Called once at the end of awakeFromNib, after the preferences window is
    // built: hands the component the root layer, the bar's delay buttons and
    // the preferences' caption controls, and connects the sliders.
    void installCaptionControls();
    // forwarders until the callers hold the component (app/ui/forward_captions.cpp)
    const std::shared_ptr<class MySubtitle>& iSubtitle() const;
    bool isCaptionON() const;
    void setIsCaptionON(bool shown);
    void stopCaptionTimer();
    void setFrameSizeToCaption(QSizeF size);
    void removeAllTextLayer();
    void loadCaptionFiles(const QUrl& movieURL);
    void abandonCaptionFiles();
    bool isLoadingCaptionFiles() const;
    void changeAndApplyTextEncoding();
    void displayCaptionLists();
    void removeCaptionLists();
    void clickChangeTextEncoding(QAction* sender);
    void refreshCaptionValuesInPrefernces();

private:
    std::unique_ptr<class CaptionController> makeCaptionController();
    void rememberCaptionFiles(const QList<QUrl>& urls);
    bool isCaptionDiscLookup() const;
    std::unique_ptr<class CaptionController> captionController_;

public:
    // ==== playlist: opening, records, resume, sequencing (playlist/ui) ====
    // Called once at the end of awakeFromNib: makes the playlist component and
    // fills its needs, connects Open…, Open Folder… and Open Recent.
    // (app/ui/playlist_wiring.cpp)
    void installPlaylistAndLibrary();
    PlaylistController* playlist() const { return playlist_.get(); }  // null before awakeFromNib
private:
    std::unique_ptr<PlaylistController> playlist_;
public:
    void openFile();                                   // the open panel (app/ui/open_panel.cpp)
    // The where folder's button (app/ui/where_folder_ui.cpp).
    void clickWhereButton();
    void setStringAtWhereButton(const QString& path);
    // Forwarders until the callers hold the component (app/ui/forward_playlist.cpp).
    struct CurrentEntry& currentEntry();
    const struct CurrentEntry& currentEntry() const;
    int playlistMode() const;
    struct PlaylistModel* playlistModel() const;       // null before awakeFromNib
    void finallyOpenFilesFolders(const QList<QUrl>& urls);
    void openPanelOK(const QList<QUrl>& urls);
    void clickNextFileButton();
    void clickPrevFileButton();
    void saveRecentFdFlsData(const QString& flag);
    void saveTotalFdFlsData(const QString& flag);
    bool isAllowedFolderURLInSandbox(const QUrl& url) const;
    void refreshFirstTitleInCurrentPList0UsingPList1();
    void reOpenFile();
    void continueOpenFile();
    void doubleClickedAtTableView();
    void continueWithFollowingEntryAfterEnd();
    void updateSizeOfFileInPlayList();
    void storePlaybackRecordsAtQuit();
    // The playlist's calls into the other concerns, one member each
    // (app/ui/playlist_bridges.cpp).
    bool isMovieLoaded();                          // the platform player exists or the engine holds a movie
    std::optional<double> loadedMoviePosition();   // when isAutoPlayed: the position in the file
    void beginPlaylistActivity();                  // status thread, count-down layer, loading indicator
    void startLoadingIndicator();
    void returnPlaylistToFileList();               // instantMovePlaylistLayerToOriginal
    void reloadPlaylistTable(bool clearSelection); // reuse flag reset, table reload
    void showPlaylistItemCount(qsizetype count);   // "ITEMS"
    void showFileListInWindow();                   // change button state 1, row height 38
    void showNothingPlayable();                    // step 10 of an opening request
    void reloadCaptionsOfCurrentMovie();           // changeAndApplyTextEncoding
    int firstSelectedPlaylistRow() const;
    void selectPlaylistRowAlone(int row);


    // ==== playlist window: view, slide, reset and Trash (playlist/ui) ====
    // Called once at the end of awakeFromNib: makes the playlist window's
    // component in listWindow and fills its needs. (app/ui/playlist_wiring.cpp)
    void installPlaylistWindow();
    PlaylistWindow* playlistWindow() const { return playlistWindow_.get(); }  // null before awakeFromNib
private:
    std::unique_ptr<PlaylistWindow> playlistWindow_;
public:
    // Forwarders until the callers hold the component (app/ui/forward_playlist.cpp).
    void reloadListTV(bool clearSelection);
    void updateCurrentRowOnly(const QString& tag);
    void setStringAtItemCountField(const QString& text);
    void showPositionOfCurrentEntry();
    void scrollRowIntoViewWithNeighbours(int row);
    // The loaded movie as the playlist window needs it (app/ui/playlist_view_bridges.cpp).
    // playlistLabels: of the loaded caption set; none while no set is loaded.
    std::optional<QStringList> loadedCaptionPlaylistLabels(bool longestStream);
    // A reset of the playing entry: pause it and go to position 0, either mode (movieMutex held).
    void pauseAndRewindLoadedMovie();

    // ==== window geometry, positions, input (window/ui) ====
    // Made in awakeFromNib once the windows exist, before their positions are
    // restored; its Needs and signals reach the other concerns through the
    // hub (app/ui/window_controller_wiring.cpp).
    void createWindowController();
    class WindowController& windowController() const { return *windowController_; }
    class QAbstractButton* fullWindowButton = nullptr;  // the bars' builder assigns these four
    class QAbstractButton* closeBT = nullptr;
    class QAbstractButton* minBT = nullptr;
    class QAbstractButton* zoomBT = nullptr;
    // Forwarders until the callers hold the component (app/ui/forward_window.cpp).
    void installWindowGeometryAndInput();
    void sizeWindowForMovie(const QVariantMap& tracks);
    bool isContentViewInFullScreen() const;
    void clickFullWindowButton(QObject* sender);
    void restoreWindowPositionsAfterRunning();
    void storeWindowPositionsBeforeQuit();
    void showIdleHint(bool shown);

private:
    std::shared_ptr<class PictureSurface> pictureSurface_;  // the engine as the window sees it
    std::unique_ptr<class WindowController> windowController_;

public:
    // ==== desktop integration (platform, app/ui) ====
    // MPRIS on the session bus and the desktop's recent files (app/ui/desktop_integration.cpp).
    void installDesktopIntegration();
    std::shared_ptr<class MprisService> mpris;
    // Every file of an opening request joins the desktop's recently used list.
    void rememberInRecentFiles(const QList<QUrl>& urls);

private:
    void buildMainWindow();
    void buildAuxiliaryWindows();
    void registerNotificationHandlers();
    void applyStoredMenuStates();
    bool prepareToTogglePlay();
    void followVolumeInNativeMode();

    QMenu* mainMenu_ = nullptr;
    std::unique_ptr<class CommandTable> commands_;  // outlives the menus that place its rows
    std::unique_ptr<class MenuSet> menus_;
    std::unique_ptr<class MenuState> menuState_;
};
