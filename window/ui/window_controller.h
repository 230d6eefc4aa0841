// The main window's geometry, positions and input: the size at load and the
// sizing rules for the chosen aspect ratio, the View menu's size and ratio
// items, full screen and the floating level, where the main, inspector and
// playlist windows go on each screen set-up, the pointer areas that show the
// bars, the gestures and right clicks over the picture, the empty window's
// hint and the key overlay.
//
// It owns that state; the windows and bars it sizes and shows belong to the
// player, which hands them over at construction. What it needs of the other
// concerns comes through Needs, what it tells them through its signals.
// Coordinates are bottom-left desktop points (window/screen_coordinates.h).
// Main thread only.
#pragma once

#include "platform/notification_center.h"
#include "window/screen_coordinates.h"
#include "window/ui/idle_hint_view.h"
#include "window/ui/shortcut_overlay.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;
class PictureSurface;
class TrackingAreaWatcher;
class WindowSizer;

// The player's windows and bars the window concern arranges. window and
// content are required; the others may be missing (a test leaves them out).
struct WindowViews {
    QWidget* window = nullptr;      // the main window
    QWidget* content = nullptr;     // its content view, the picture's area
    QWidget* drag = nullptr;        // receives drops and gestures; the idle hint sits on it
    QWidget* titleBar = nullptr;
    QWidget* controlBar = nullptr;
    QWidget* inspector = nullptr;
    QWidget* playlist = nullptr;
};

// The buttons of the bars, made by the bars' builder after the window exists.
struct WindowButtons {
    QAbstractButton* close = nullptr;
    QAbstractButton* minimize = nullptr;
    QAbstractButton* zoom = nullptr;
    QAbstractButton* fullWindow = nullptr;
};

// The frames kept while the player runs, as saved-frame strings ("x y w h",
// " " for none), and the screen count they belong to.
struct KeptWindowFrames {
    int beforeCountScreen = 1;
    QString beforeShowWindowSizeString = QStringLiteral(" ");  // the frame a zoom returns to
    QString beforeMainWindowSizeStringInDual = QStringLiteral(" ");
    QString beforeInspectorWindowSizeStringInDual = QStringLiteral(" ");
    QString beforePlaylistWindowSizeStringInDual = QStringLiteral(" ");
    // Moves are recorded as temp positions only once a screen change allowed it.
    bool isEnableStoreTempPositions = false;
};

// "W x H", the size line of the inspector and of the size announcements.
QString contentSizeText(QSizeF size);

class WindowController : public QObject {
    Q_OBJECT

public:
    struct Needs {
        std::function<QAction*(const QString&)> menuAction;
        // Makes the handler the one of the named command (its menu item and shortcut).
        std::function<void(const QString&, std::function<void(QAction*)>)> setCommandHandler;  // a menu item by object name, or null
        std::function<QMenu*()> mainMenu;                    // what the key overlay lists
        std::function<bool()> isAnyMovieLoaded;
        std::function<bool()> isAutoPlayed;                  // the loaded entry has started playing
        std::function<bool()> isFFDecodingMode;              // false: the platform's media framework
        std::function<bool(const QString&)> isOSVersionEqualToMajorDotMinorString;
        std::function<void(const QString&, double)> showMessage;  // text, seconds on screen
        std::function<void()> hideMessageLayers;
        // The message layers come back after seconds, unless a later message took their place.
        std::function<void(double)> restoreHiddenMessagesAfter;
        std::function<void(bool)> setFileNameLayersHidden;
        std::function<void()> clearCountDown;
        std::function<void()> setNeedsDisplay;               // the overlays over the picture repaint
        std::function<void(bool)> setWindowBackgroundBlack;
        // Switches the captions on or off, returning whether they were on.
        std::function<bool(bool)> setCaptionsOn;
        std::function<void()> updateControlBarBeforeShow;
        std::function<QList<QUrl>()> recentVideos;           // the empty window's list, newest first
        // The platform player, for the right click and full screen outside the engine.
        std::function<bool()> isNativePlayerLoaded;
        std::function<float()> rateForNT;
        std::function<bool(float, bool)> setRateForNT;       // rate, multi-play; false when refused
    };

    // Throws std::invalid_argument without a main window or content view, or
    // when a Needs entry is missing.
    WindowController(const WindowViews& views, PictureSurface& surface, Needs needs);
    ~WindowController() override;

    // Connects the View menu's window items, the window buttons, the window,
    // screen and gesture notifications and the pointer areas; once.
    void installWindowGeometryAndInput(const WindowButtons& buttons);
    // The main window's own gestures: a double-click toggles full screen, the
    // end of a background drag puts the window back inside the visible frame.
    void windowDoubleClicked();
    void windowDragMoveEnded();

    // Geometry and aspect ratio (window_geometry.cpp, window_size_menu.cpp).
    QSizeF naturalSize() const { return naturalSize_; }  // the movie's; 960 x 540 without one
    double cRatio() const { return cRatio_; }            // the chosen ratio; 0 = the movie's own
    void setCRatio(double ratio);                        // a stored choice at start-up
    // Sizing at load, both modes: natural size and ratio from tracks, then the size.
    void sizeWindowForMovie(const QVariantMap& tracks);
    bool isContentViewInFullScreen() const;
    void changeWindowSizeTo(double width, double height, bool msg, bool full, float x, float y);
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

    // Window positions per screen set-up (window_positions_controller.cpp).
    KeptWindowFrames keptFrames;
    void restoreWindowPositionsAfterRunning();
    void storeWindowPositionsBeforeQuit();
    void restoreTempWindowPositionsWhenPlaying();
    void storeTempWindowPositionsOnDualWhenPlaying();
    void windowChangedScreen(const Notification& notification);
    void windowMoveOrResize(const Notification& notification);

    // Gestures over the picture, as the drag view posts them (window_input.cpp).
    void myRightMouseDown(const Notification& notification);
    void myScrollGestureLeftRight(const Notification& notification);
    void myScrollGestureUpDown(const Notification& notification);
    void myMagnifyIncDec(const Notification& notification);

    // The empty window's hint and the key overlay.
    IdleHintView* idleHint() const { return idleHint_; }
    ShortcutOverlay* shortcutOverlay() const { return shortcutOverlay_; }
    // Shown while nothing is loaded, with the recent videos read afresh.
    void showIdleHint(bool shown);
    void clickShortcutsMenu();

signals:
    // The content view is about to change size: what sits over it would be misplaced.
    void contentResizeBegins();
    // The content view has its new size (points).
    void contentSizeChanged(QSizeF size);
    // Full screen started a paused movie in the engine.
    void playStartedForFullScreen();
    // The pointer went full-screen hidden until it moves.
    void pointerHiddenForFullScreen();
    // The pointer entered (true) or left (false) the main window.
    void pointerInWindowChanged(bool inWindow);
    // Gestures that belong to the transport and to the opening of files.
    void playPauseRequested();
    void seekStepRequested(double seconds);
    void volumeStepRequested(bool up);
    void openRequested();
    void recentVideoChosen(const QUrl& url);

private:
    class PointerTracker;

    // The sizing rules for cRatio on the main window's screen (window/window_sizer.h).
    WindowSizer windowSizer() const;
    bool determineNaturalSizeRatio(const QVariantMap& tracks);
    QSizeF contentSize() const;
    QSizeF fullScreenSize() const;
    QSizeF fittedNaturalSize() const;
    QSizeF maximumSize() const;
    QSizeF limitedSize(QSizeF size) const;
    QSizeF multipliedSize(int steps) const;
    Frame fullViewRect() const;
    bool isRealSize() const;
    bool isMaximumSize() const;
    bool isOverSize() const;
    bool isMinimumSize() const;
    QPointF visibleOrigin(int* unchanged) const;  // *unchanged: 1 when already inside
    QPointF centeredOrigin() const;
    void changeWindowOriginTo(QPointF origin);
    // Centre at maximum size, else move inside the visible frame when needed.
    void placeWindowAfterResize();
    // Increase/Decrease Size and pinches: steps of 16 points, announced.
    void resizeWindowBySteps(bool grow, int steps);
    void hideBarsAndMessages();
    void changeWindowRatioTo(const QString& value, QAction* sender);
    void chooseFixedRatio(const QString& value, QAction* sender);
    void applyFullViewRect();
    void applyLimitedSize(QSizeF size);
    QSizeF contentWidthAtRatio() const;
    QSizeF normalWidthAtRatio() const;
    void setWindowSizeItemsEnabled(bool enabled);
    void playIfPaused();
    void enterFullWindow();
    void leaveFullWindow();
    void setFloatingWindowLevel(bool floating);
    void tellEngineAboutWindowScreen();

    void storeMainWindowNormalised();

    void updateTrackingAreaOfMouse();
    void reportPointer(std::optional<QPointF> global);
    void mouseEntered(const QString& where);
    void mouseExited(const QString& where);
    void setWindowButtonImages(bool hover);

    void connectViewMenu();
    void connectMenuItem(const char* name, void (WindowController::*handler)(QAction*));
    void connectWindowButtons();
    void connectFullScreenLeave();
    void installHintAndOverlay();
    void registerNotifications();
    void watchScreenSet();

    WindowViews views_;
    PictureSurface& surface_;
    Needs needs_;
    WindowButtons buttons_;
    bool isWindowInputInstalled_ = false;
    QSizeF naturalSize_;
    double cRatio_ = 0.0;
    std::unique_ptr<TrackingAreaWatcher> trackingAreas_;
    QObject* pointerTracker_ = nullptr;  // feeds trackingAreas_ from every widget of the window
    QPointer<IdleHintView> idleHint_;      // on the drag view, gone with the window
    QPointer<ShortcutOverlay> shortcutOverlay_;
};
