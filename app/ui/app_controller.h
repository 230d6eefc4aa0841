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
    int keyCountClick = 0;
    int countPlay = 0;
    int countPercentageQuater = 0;
    int countEnergy = 0;
    int countMouse = 0;
    int countFinalForFF = 0;
    int countSoundCaption = 0;
    bool isAutoPlayed = false;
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
    double cRatio = 0.0;  // chosen aspect ratio; 0 = the movie's own
    // The inspector's title line (the name of the movie, or "NOTOPENEDVIDEO").
    QString inspectorTitle;
    // Counts how often the shut-down ran; it must run once per process.
    int terminateCount = 0;

    // ==== loading, timer and transport (controller/ui) ====
    // Called once at the end of awakeFromNib, when the windows, bars and menus
    // exist: takes the bars' controls, connects them and the transport's menu
    // items, registers the audio-codec alert. (controller/ui/transport_wiring.cpp)
    void installLoadingAndTransport();
    // movieControlView and titleBarView as what they are.
    class MovieControlView* movieControlBar() const;
    class TitleBarView* titleBar() const;

    // Loading and the decoding mode (controller/ui/movie_loading.cpp, decoding_mode.cpp).
    void cleanBeforeLoading();
    void loadMovieFile(const QUrl& url);
    void loadMovieFileForFF(const QUrl& url);
    void leaveUnplayableEntry();                  // the native-mode container alert cancelled
    double finalCurrentTimeSecForFF();            // takes movieMutex
    void stopHandleAVStatusThread();
    std::shared_ptr<class StatusThread> handleAVStatusThread;  // native mode starts it
    void clickChangeDecoding(QAction* sender);
    void clickDecodingPUBT(int indexOfSelectedItem);
    void clickIsGPUAccCheck(int state);
    void clickIs10bitModeCheck(int state);
    void alertWhenAudioDecodingErrorInOpenGLLayer(const Notification& notification);  // any thread
    void alertWhenAudioDecodingError();
    QLabel* decodingLabel = nullptr;              // inspector lines; the inspector assigns them
    QLabel* h264Label = nullptr;
    class QComboBox* decodingPUBT = nullptr;      // preferences; the preferences window assigns them
    class QCheckBox* isGPUAccCheck = nullptr;
    class QCheckBox* is10bitModeCheck = nullptr;

    // The movie timer and the transport (controller/ui/movie_timer.cpp, transport_actions.cpp).
    QPointer<QTimer> movieTimer;                  // every 0.4 s between a load and the next clean-up
    QPointer<QTimer> captionTimer;                // every 0.05 s while a subtitle set exists
    float prevRate = 0.0f;                        // rate before a burst of seeks (seekingMutex)
    bool isMultiPlay = false;                     // native mode plays at a rate other than 0 and 1
    quint32 energyAssertionID = 0;                // the screen-saver inhibition's cookie
    // The last step of every caption load (encodingMutex held): the movie
    // timer; the caption load then starts its caption timer when it has captions.
    void startMovieTimerAndCaptionTimer();
    void updateDataAboutMovieForFF();
    void updateCurrentTimeAndSliderBeforeShowMovieController();
    bool isAnyMovieLoaded();                      // a native player, or an engine with a movie
    void clickPlayPauseButton();
    void clickPlayPauseMenu();
    void clickTimeSlider();
    void clickForwardMenu();
    void clickBackwardMenu();
    void clickSkipForwardMenu();
    void seekStepBy(double seconds);              // the swipe: the seek protocol, kept within the movie
    void clickForwardMoreMenu();                  // Shift+Right: kLargeStepSeconds forward
    void clickBackwardMoreMenu();
    // S: the picture at its own size into the Pictures folder (controller/ui/screenshot.cpp).
    void clickScreenshotMenu();
    QString saveScreenshotOfPicture();           // the path written, empty on failure
    void restorePlayRate();
    void clickVolumeSlider();
    void clickVolumeUpMenu();
    void clickVolumeDownMenu();
    void clickMuteButton();
    // What the transport reads and sets, one member each (controller/ui/transport_controls.cpp).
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
    // Calls into the other concerns, in one place until their members are all
    // declared (controller/ui/transport_bridges.cpp).
    void hideMessageLayersIfShown();
    void showMessageForSeconds(const QString& text, double seconds);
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
    // (controller/ui/native_inspector_preferences_wiring.cpp)
    void installNativeInspectorPreferences();
    // Native playback on the platform's media framework (controller/ui/native_loading.cpp,
    // native_final_stage.cpp, native_movie_tick.cpp, native_transport.cpp).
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
    void updateDataAboutMovieForNT();
    // Clean-up before a load: the player paused, its picture hidden and
    // cleared, the player and the load released. Safe without a player.
    void releaseNativePlayer();
    // What the transport, the decoding-mode switch and the window code need of
    // the player (controller/ui/native_transport.cpp); each does nothing without one.
    bool isNativePlayerLoaded() const;
    float rateForNT();                            // takes movieMutex
    // The right-click step. Negative rates only where the back end plays
    // backwards: elsewhere it pauses, says so on screen and returns false (the
    // caller then shows no rate).
    bool setRateForNT(float rate, bool multiPlay);
    void pauseNativePlayerKeepingPosition();      // leaving native mode: rate 0, reOpenCTimeSec once auto-played
    void setVolumeForNT(float volume);
    void clickPlayPauseButtonForNT();
    void clickPlayPauseMenuForNT();
    void clickTimeSliderForNT();
    void clickForwardMenuForNT();
    void clickBackwardMenuForNT();
    void clickSkipForwardMenuForNT();
    void seekStepByForNT(double seconds);
    void restorePlayRateForNT();
    void updateCurrentTimeAndSliderBeforeShowMovieControllerForNT();
    std::shared_ptr<struct NativeTransport> nativeTransport;  // the player in the transport's shape, made on first use

    // ==== inspector, overlays, preferences, menu state (controller/ui) ====
    // On-screen overlays (controller/ui/overlays.cpp): the file-name pair at
    // root indices 3 and 4, the message pair at 9 and 10, the count-down at 14.
    QString finalFileNameStringAtTitle;
    void setStringAtFileNameLayer(const QString& name);  // a null QString hides the pair
    void setStringAtMsgTextLayer(const QString& text);   // a null QString shows " "
    void restoreHiddenMsgTextLayer();
    // The common caller's pattern: show text, hide it after seconds unless a
    // later message asked for more time (keyCountClick).
    void showMessageThenHide(const QString& text, double seconds);
    void removeMessageLayers();
    void displayCountDownNumber(const QString& number);
    void removeCountDownTextLayer();
    void startLoadingPI();
    void stopLoadingPI();  // any thread
    void stopLPI();
    std::shared_ptr<class QVariantAnimation> countDownFade;

    // Control groups enabled together as a movie loads and unloads (controller/ui/menu_state.cpp).
    void setEnableViewMenuItems(bool flag);
    void setEnableMenuItemInFullScreen(bool flag);
    void setEnableControlAboutCaption(bool flag);
    void setEnableControlAboutPlay(bool flag);
    void setEnableControlAboutPlayList(bool flag);
    int playlistEntryCount() const;  // entries of the file playlist

    // The inspector (controller/ui/inspector_window.cpp, inspector_sound_list.cpp,
    // inspector_statistics.cpp, window_toggles.cpp), built inside iWindow.
    // Coordinates of its content are points from the top-left; the window
    // grows and shrinks downwards, keeping its top edge.
    QWidget* iContentView = nullptr;
    QLabel* fileNameLabel = nullptr;
    QLabel* fpsLabel = nullptr;
    QLabel* bitrateLabel = nullptr;
    QLabel* videoLabel = nullptr;
    QLabel* statisticsLabel = nullptr;            // the engine's figures while it plays
    QLabel* soundLabelMatrix = nullptr;           // made per load
    QWidget* soundMatrix = nullptr;               // made per load: a label, or one check box per track
    class QButtonGroup* soundButtons = nullptr;   // the rows of soundMatrix with two or more tracks
    // FF: the "audiotrack" keys in stream order; native: the item's track
    // indexes of its sound tracks, as text.
    QStringList soundTracks;
    QPointer<QTimer> statisticsTimer;
    int inspectorContentHeight() const;
    void setInspectorContentHeight(int height);
    void setStringAtInspector(const QString& name);
    void displayFpsBitrateVideoFormat(const QUrl& url);
    void displaySoundTracksForFF();               // each replaces the list shown before
    void displaySoundTracksForNT();
    void removeSoundMatrices();                   // the caption cell and the list, released
    QString formatStringOfAudioTrackAtIndex(int row) const;
    void soundMatrixActionForFF();
    void soundMatrixActionForNT();
    void changeAudioTrackForFF();
    void changeAudioTrackForNT();
    void updateStatisticsLine();
    // Load steps of the inspector: after a successful open (collapsed to 125
    // points, name, format lines) and in the clean-up ("---", lists removed).
    void fillInspectorForLoadedMovie(const QUrl& url);
    void clearInspectorBeforeLoading();
    // Window toggles of the inspector and the playlist, with their stored open state.
    void clickShowInspectorMenu(QAction* sender);
    void willCloseInspector(const Notification& notification);
    void clickShowPlaylistMenu(QAction* sender);
    void willClosePlaylist(const Notification& notification);

    // The preferences window (controller/ui/preferences_window.cpp,
    // preferences_actions.cpp), built inside pWindow. The caption controls
    // are made here and connected by the captions concern.
    class QCheckBox* isShowMessageCheck = nullptr;
    class QCheckBox* isFastSeekingCheck = nullptr;
    class QComboBox* textEncodingPUBT = nullptr;
    class QPushButton* fontNameButton = nullptr;
    class QCheckBox* isFontBoldCheck = nullptr;
    class PreferenceSlider* fontSizeSlider = nullptr;
    QLabel* fontSizeTF = nullptr;
    class PreferenceSlider* captionSpacingSlider = nullptr;
    QLabel* captionSpacingTF = nullptr;
    class PreferenceSlider* captionMarginSlider = nullptr;
    QLabel* captionMarginTF = nullptr;
    void clickPreferenceMenu(QAction* sender);
    void willClosePreferences(const Notification& notification);
    void clickIsShowMessageCheck(int state);
    // Seeks land on a key frame near the target instead of the picture asked for.
    void clickIsFastSeekingCheck(int state);
    void setNameAtFontNameButtonWithNewFont(const QFont& font);
    // The caption controls' refresh while the window is open (the captions
    // concern's refreshCaptionValuesInPrefernces).
    void refreshCaptionControlsOfPreferences();


    // ==== captions: layout, loading, controls (subtitles/ui) ====
    // Called once at the end of awakeFromNib, after the preferences window is
    // built: connects the caption menu items, the bar's delay buttons and the
    // preferences' caption controls. (subtitles/ui/caption_wiring.cpp)
    void installCaptionControls();
    bool isCaptionControlsInstalled = false;
    // The movie's caption files; made by every caption load, null while none loaded.
    std::shared_ptr<class MySubtitle> iSubtitle;

    // Layout and display (subtitles/ui/caption_display.cpp). A block is
    // [back container, fore container].
    void setFrameSizeToCaption(QSizeF size);
    void setStrokeWidthToCaption();
    QMap<QString, QList<std::shared_ptr<TextLayer>>> textLayerDic(qint32 ms, const std::shared_ptr<Layer>& root,
                                                                  QSizeF frameSize);
    std::optional<struct CaptionRecord> integratedFstBackForeMAS(const CaptionRecord* fst, const CaptionRecord* snd);
    QList<std::shared_ptr<TextLayer>> layers(const CaptionRecord* record, const std::shared_ptr<Layer>& root,
                                             QSizeF frameSize, bool isBottom);
    void updateShowOfCaption();  // the caption timer, every 0.05 s
    void removeAllTextLayer();
    QSizeF captionViewSize() const;  // the content view's size
    void startCaptionTimer();

    // Loading (subtitles/ui/caption_loading.cpp). encodingMutex is held by a load.
    // A load prepares the set and starts the movie timer; captionLoader's
    // worker opens the set and hands it to finishLoadingCaptionFiles, which
    // shows the captions and starts the caption timer.
    void loadCaptionFiles(const QUrl& movieURL);
    void finishLoadingCaptionFiles(std::shared_ptr<MySubtitle> set);
    // Drops the set and makes the load under way stale (every load, the clean-up before one).
    void abandonCaptionFiles();
    bool isLoadingCaptionFiles() const;
    std::shared_ptr<class CaptionLoadWorker> captionLoader;  // made by the first caption load
    // Opens a prepared set on the worker: openCaptionFiles unless a test puts its own here.
    std::function<void(MySubtitle&, const struct CaptionOpening&)> openCaptionFilesOfMovie;
    double valueForCPFSetting(const QString& key);
    void saveValue(double value, const QString& cpfSetting);
    void changeAndApplyTextEncoding();

    // The inspector's caption list (subtitles/ui/caption_list.cpp).
    QLabel* captionLabelMatrix = nullptr;  // made per load
    QWidget* captionMatrix = nullptr;      // made per load: a label, or one check box per label
    void displayCaptionLists();
    void removeCaptionLists();
    void captionMatrixAction(int row);
    void captionMatrixSelectRows(const std::vector<qint64>& rows);

    // Menus and bar buttons (subtitles/ui/caption_actions.cpp).
    void clickShowLaterMenu(QAction* sender);
    void clickShowEarlyMenu(QAction* sender);
    void clickLaterCaptionButton();
    void clickEarlyCaptionButton();
    void doCaptionDelayPlus(qint32 milliseconds);
    void refreshSubSecondLabelMsgTextLayer(bool withMessage);
    void clickPositionUpMenu(QAction* sender);
    void clickPositionDownMenu(QAction* sender);
    void positionUpDown(bool up);
    void clickAnotherDefaultColorMenu(QAction* sender);
    void clickHideCaptionMenu(QAction* sender);
    void clickChangeTextEncoding(QAction* sender);
    void clickTextEncodingPUBT(int index);
    // A movie plays that is no longer in the playlist: a reload could not find it.
    bool isCaptionReloadRefused();

    // The caption section of the preferences (subtitles/ui/caption_preferences.cpp).
    QPointer<class QFontDialog> fontPanel;
    void refreshCaptionValuesInPrefernces();
    void clickCaptionSpacingSlider(double value);
    void clickCaptionMarginSlider(double value);
    void clickFontSizeSlider(double value);
    void clickIsFontBoldCheck(int state);
    void clickPrefFontNameButton();
    void changeFont(const QFont& font);

    // ==== playlist: opening, records, resume, sequencing (playlist/ui) ====
    // Called once at the end of awakeFromNib: makes the playlist component and
    // fills its needs, connects Open…, Open Folder… and Open Recent.
    // (playlist/ui/playlist_wiring.cpp)
    void installPlaylistAndLibrary();
    PlaylistController* playlist() const { return playlist_.get(); }  // null before awakeFromNib
private:
    std::unique_ptr<PlaylistController> playlist_;
public:
    class QAbstractButton* whereButton = nullptr;      // the preferences window assigns it
    void openFile();                                   // the open panel (playlist/ui/open_panel.cpp)
    // The where folder's button (playlist/ui/where_folder_ui.cpp).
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
    // (playlist/ui/playlist_bridges.cpp).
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
    // component in listWindow and fills its needs. (playlist/ui/playlist_wiring.cpp)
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
    // The loaded movie as the playlist window needs it (playlist/ui/playlist_view_bridges.cpp).
    // playlistLabels: of the loaded caption set; none while no set is loaded.
    std::optional<QStringList> loadedCaptionPlaylistLabels(bool longestStream);
    // A reset of the playing entry: pause it and go to position 0, either mode (movieMutex held).
    void pauseAndRewindLoadedMovie();

    // ==== window geometry, positions, input (window/ui) ====
    // Called once at the end of awakeFromNib, when the windows, bars and menus
    // exist: connects the View menu's size items and the window buttons,
    // registers the window, screen and gesture notifications, installs the
    // pointer areas. (window/ui/window_wiring.cpp)
    void installWindowGeometryAndInput();
    bool isWindowInputInstalled = false;

    // Geometry and aspect ratio (window/ui/window_geometry.cpp, window_size_menu.cpp).
    // Coordinates are bottom-left desktop points (window/screen_coordinates.h).
    QSizeF naturalSize;                           // the movie's size; 960 x 540 without one
    QLabel* csizeLabel = nullptr;                 // inspector line "W x H"; the inspector assigns it
    class QAbstractButton* fullWindowButton = nullptr;  // the bars' builder assigns these four
    class QAbstractButton* closeBT = nullptr;
    class QAbstractButton* minBT = nullptr;
    class QAbstractButton* zoomBT = nullptr;
    // Sizing at load, both modes: natural size and ratio from tracks, then the size.
    void sizeWindowForMovie(const QVariantMap& tracks);
    bool determineNaturalSizeRatio(const QVariantMap& tracks);
    // The sizing rules for cRatio on the main window's screen (window/window_sizer.h).
    class WindowSizer windowSizer() const;
    QSizeF fittedNaturalSize() const;             // the table's `naturalSize`
    QSizeF maximumSize() const;
    QSizeF limitedSize(QSizeF size) const;
    QSizeF multipliedSize(int steps) const;
    struct Frame fullViewRect() const;            // the picture rect inside the full-screen window
    bool isRealSize() const;
    bool isMaximumSize() const;
    bool isOverSize() const;
    bool isMinimumSize() const;
    QPointF visibleOrigin(int* unchanged) const;  // *unchanged: 1 when already inside
    QPointF centeredOrigin() const;
    void changeWindowOriginTo(QPointF origin);
    void changeWindowSizeTo(double width, double height, bool msg, bool full, float x, float y);
    // Centre at maximum size, else move inside the visible frame when needed.
    void placeWindowAfterResize();
    // Increase/Decrease Size and pinches: steps of 16 points, announced.
    void resizeWindowBySteps(bool grow, int steps);
    bool isContentViewInFullScreen() const;
    void changeWindowRatioTo(const QString& value, QAction* sender);
    void clickStoARMenu(QAction* sender);
    void click4x3ARMenu(QAction* sender);
    void click169ARMenu(QAction* sender);
    void click185ARMenu(QAction* sender);
    void click235ARMenu(QAction* sender);
    void click240ARMenu(QAction* sender);
    void clickIncreaseSizeMenu(QAction* sender);
    void clickDecreaseSizeMenu(QAction* sender);
    void clickZoomButton(QObject* sender);
    void clickMinButton(QObject* sender);
    void clickFullWindowButton(QObject* sender);
    void clickEnterFullScreenMenu(QAction* sender);
    void clickAwesomeMenu(QAction* sender);
    void setFloatingWindowLevel(bool floating);

    // Window positions per screen set-up (window/ui/window_positions_controller.cpp).
    void restoreWindowPositionsAfterRunning();
    void storeWindowPositionsBeforeQuit();
    void restoreTempWindowPositionsWhenPlaying();
    void storeTempWindowPositionsOnDualWhenPlaying();
    void windowChangedScreen(const Notification& notification);
    void windowMoveOrResize(const Notification& notification);

    // Pointer areas, gestures and right clicks (window/ui/window_input.cpp).
    // trackingArea, trackingAreaTitleBar, trackingAreaTrafficLight, trackingAreaWindow:
    std::shared_ptr<class TrackingAreaWatcher> trackingAreas;
    QObject* pointerTracker = nullptr;            // feeds trackingAreas from pointer events
    void updateTrackingAreaOfMouse();
    void mouseEntered(const QString& where);
    void mouseExited(const QString& where);
    void myRightMouseDown(const Notification& notification);
    void myScrollGestureLeftRight(const Notification& notification);
    void myScrollGestureUpDown(const Notification& notification);
    void myMagnifyIncDec(const Notification& notification);

    // The empty window's hint and the key overlay (window/ui/window_wiring.cpp).
    class IdleHintView* idleHint = nullptr;
    class ShortcutOverlay* shortcutOverlay = nullptr;
    // Shown while nothing is loaded, with the recent videos read afresh.
    void showIdleHint(bool shown);
    void clickShortcutsMenu();

    // What follows every size change and screen change (window/ui/resize_followers.cpp).
    void removeOverlaysBeforeResize();            // captions, message, file name " "
    void tellEngineAboutWindowScreen();           // FF: under movieMutex, display and resize flags
    void fitCaptionsToContentSize();              // subtitle set: new size, sorted index reset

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
    std::unique_ptr<class MenuSet> menus_;
};
