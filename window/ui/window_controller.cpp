// Connects the window concern to the rest of the player once the windows,
// bars and menus exist: the View menu's window items, the window buttons, the
// window, screen and gesture notifications, and the pointer areas.
#include "window/ui/window_controller.h"

#include "platform/main_thread.h"
#include "window/scroll_gesture.h"
#include "window/tracking_areas.h"
#include "window/ui/idle_hint_view.h"
#include "window/ui/my_view.h"
#include "window/ui/shortcut_overlay.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <stdexcept>

namespace {

// Used both to observe the notification and to build the one watchScreenSet hands to the handler.
const QString kWindowChangedScreen = QStringLiteral("NSWindowDidChangeScreenNotification");
const QString kEnterFullScreenItem = QStringLiteral("enterFullScreenMenuItem");

// An empty std::function throws when called. Testing them all once lets the other methods call any
// entry without a check, so an entry added to Needs has to be added here as well.
bool hasEveryNeed(const WindowController::Needs& needs) {
    return needs.menuAction && needs.setCommandHandler && needs.mainMenu && needs.isAnyMovieLoaded && needs.isAutoPlayed &&
           needs.isFFDecodingMode &&
           needs.isOSVersionEqualToMajorDotMinorString && needs.showMessage && needs.hideMessageLayers &&
           needs.restoreHiddenMessagesAfter && needs.setFileNameLayersHidden && needs.clearCountDown &&
           needs.setNeedsDisplay && needs.setWindowBackgroundBlack && needs.setCaptionsOn &&
           needs.updateControlBarBeforeShow && needs.recentVideos && needs.isNativePlayerLoaded &&
           needs.rateForNT && needs.setRateForNT;
}

}  // namespace

// The checks read the members, because the needs parameter has been moved from by then. They come
// before the connection, so a throw leaves nothing connected. The surface is held by reference and
// must outlive the controller.
WindowController::WindowController(const WindowViews& views, PictureSurface& surface, Needs needs)
    : views_(views), surface_(surface), needs_(std::move(needs)) {
    if (!views_.window || !views_.content) {
        throw std::invalid_argument("WindowController needs the main window and its content view");
    }
    if (!hasEveryNeed(needs_)) {
        throw std::invalid_argument("WindowController is missing a Needs entry");
    }
    // The window's own notifications and pointer events come while it is torn
    // down; nothing of it is usable then.
    connect(views_.window, &QObject::destroyed, this, [this] {
        NotificationCenter::defaultCenter().removeObserver(this);
        // Cuts the screenAdded and screenRemoved connections made in watchScreenSet.
        disconnect(qGuiApp, nullptr, this, nullptr);
        if (pointerTracker_) qApp->removeEventFilter(pointerTracker_);
    });
}

WindowController::~WindowController() {
    // The observers registered in registerNotifications capture a bare this, which a later
    // notification would call after the controller's end. Qt drops the signal connections by
    // itself, but not these.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void WindowController::connectMenuItem(const char* name, void (WindowController::*handler)(QAction*)) {
    needs_.setCommandHandler(QString::fromLatin1(name), [this, handler](QAction* item) { (this->*handler)(item); });
}

void WindowController::connectViewMenu() {
    connectMenuItem("sarMenuItem", &WindowController::clickStoARMenu);
    connectMenuItem("s4x3MenuItem", &WindowController::click4x3ARMenu);
    connectMenuItem("s169MenuItem", &WindowController::click169ARMenu);
    connectMenuItem("s185MenuItem", &WindowController::click185ARMenu);
    connectMenuItem("s235MenuItem", &WindowController::click235ARMenu);
    connectMenuItem("s240MenuItem", &WindowController::click240ARMenu);
    connectMenuItem("increaseMenuItem", &WindowController::clickIncreaseSizeMenu);
    connectMenuItem("decreaseMenuItem", &WindowController::clickDecreaseSizeMenu);
    connectMenuItem("enterFullScreenMenuItem", &WindowController::clickEnterFullScreenMenu);
    connectMenuItem("awesomeMenuItem", &WindowController::clickAwesomeMenu);
    // These two handlers take a QObject*, and a pointer to such a member does not convert to the
    // QAction* form connectMenuItem expects. The lambda makes the call instead, where the item
    // converts implicitly.
    for (const auto& [name, handler] : {std::pair{"minimizeMenuItem", &WindowController::clickMinButton},
                                        std::pair{"zoomMenuItem", &WindowController::clickZoomButton}}) {
        // The init capture copies the structured binding, which C++17 does not let a lambda
        // capture by name.
        needs_.setCommandHandler(QString::fromLatin1(name), [this, handler = handler](QAction* item) { (this->*handler)(item); });
    }
}

// Esc leaves full screen; it does nothing in a window.
void WindowController::connectFullScreenLeave() {
    needs_.setCommandHandler(QStringLiteral("leaveFullScreenMenuItem"), [this](QAction*) {
        // The command called below is the same one a double-click uses to enter full screen, so
        // without this test Esc would enter it from a window.
        if (isContentViewInFullScreen()) {
            clickEnterFullScreenMenu(needs_.menuAction(kEnterFullScreenItem));
        }
    });
}

void WindowController::windowDoubleClicked() {
    QAction* fullScreenItem = needs_.menuAction(kEnterFullScreenItem);
    // A double-click obeys the menu: while the item is missing or disabled, nothing happens.
    if (fullScreenItem && fullScreenItem->isEnabled()) {
        clickEnterFullScreenMenu(fullScreenItem);
    }
}

// A drag that carried the window past the screen's edge puts it back inside the visible frame.
void WindowController::windowDragMoveEnded() {
    if (isContentViewInFullScreen()) {
        return;
    }
    // visibleOrigin reports through this flag; the window is moved only when it comes back as 0,
    // so a drag that ended inside the visible frame causes no extra move.
    int unchanged = 1;
    const QPointF origin = visibleOrigin(&unchanged);
    if (!unchanged) {
        changeWindowOriginTo(origin);
    }
}

void WindowController::installHintAndOverlay() {
    if (views_.drag) {
        idleHint_ = new IdleHintView(views_.drag);
        // Signal connected to signal: the hint's requests are emitted again as the controller's
        // own, so listeners need not know the hint.
        connect(idleHint_, &IdleHintView::openRequested, this, &WindowController::openRequested);
        connect(idleHint_, &IdleHintView::recentVideoChosen, this, &WindowController::recentVideoChosen);
    }
    shortcutOverlay_ = new ShortcutOverlay(needs_.mainMenu(), views_.content);
    needs_.setCommandHandler(QStringLiteral("shortcutsMenuItem"), [this](QAction*) { clickShortcutsMenu(); });
    // Sets the first state once the signals are connected; without a drag view there is no hint
    // and the call returns at once.
    showIdleHint(!needs_.isAnyMovieLoaded());
}

void WindowController::connectWindowButtons() {
    // A button the bars did not supply is skipped. With this as context, the connection ends with
    // the controller.
    const auto connectButton = [this](QAbstractButton* button, std::function<void()> action) {
        if (button) {
            connect(button, &QAbstractButton::clicked, this, std::move(action));
        }
    };
    // close() sends a close event first, so the window can still refuse.
    connectButton(buttons_.close, [this] { views_.window->close(); });
    connectButton(buttons_.minimize, [this] { clickMinButton(buttons_.minimize); });
    connectButton(buttons_.zoom, [this] { clickZoomButton(buttons_.zoom); });
    connectButton(buttons_.fullWindow, [this] { clickFullWindowButton(buttons_.fullWindow); });
}

void WindowController::registerNotifications() {
    auto& center = NotificationCenter::defaultCenter();
    const auto observe = [this, &center](const QString& name, const void* sender,
                                         void (WindowController::*handler)(const Notification&)) {
        center.addObserver(this, name, sender, [this, handler](const Notification& n) { (this->*handler)(n); });
    };
    observe(kWindowChangedScreen, nullptr, &WindowController::windowChangedScreen);
    observe(QStringLiteral("NSWindowDidMoveNotification"), nullptr, &WindowController::windowMoveOrResize);
    observe(QStringLiteral("NSWindowDidResizeNotification"), nullptr, &WindowController::windowMoveOrResize);
    // The gestures are registered with the drag view as sender, so without one only the screen,
    // move and resize observers above are in place. Anything that must work without a drag view
    // belongs before this return.
    if (!views_.drag) {
        return;
    }
    const void* drag = views_.drag;
    observe(kRightMouseDown, drag, &WindowController::myRightMouseDown);
    // Opposite directions share one handler, which has to tell them apart from the notification it
    // receives.
    observe(kScrollGestureRight, drag, &WindowController::myScrollGestureLeftRight);
    observe(kScrollGestureLeft, drag, &WindowController::myScrollGestureLeftRight);
    observe(kScrollGestureUp, drag, &WindowController::myScrollGestureUpDown);
    observe(kScrollGestureDown, drag, &WindowController::myScrollGestureUpDown);
    observe(kMagnifyInc, drag, &WindowController::myMagnifyIncDec);
    observe(kMagnifyDec, drag, &WindowController::myMagnifyIncDec);
}

// Attaching or detaching a screen is a screen change for every window. The
// screen list settles only after the signal, so the count is taken a turn later.
void WindowController::watchScreenSet() {
    // The queued call can run after the controller is destroyed; the QPointer is null by then and
    // the call is dropped. The notification is made here and handed straight to the handler, not
    // posted, so other observers do not see it.
    auto screensChanged = [this] {
        performOnNextTurn([guard = QPointer<WindowController>(this)] {
            if (guard) guard->windowChangedScreen({kWindowChangedScreen, nullptr, {}});
        });
    };
    connect(qGuiApp, &QGuiApplication::screenAdded, this, screensChanged);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, screensChanged);
}

void WindowController::showIdleHint(bool shown) {
    if (!idleHint_) return;
    // The list is filled before the hint becomes visible, so it does not appear with old entries;
    // hiding skips the lookup.
    if (shown) idleHint_->setRecentVideos(needs_.recentVideos());
    idleHint_->setVisible(shown);
}

void WindowController::clickShortcutsMenu() {
    if (shortcutOverlay_) shortcutOverlay_->toggle();
}

void WindowController::installWindowGeometryAndInput(const WindowButtons& buttons) {
    // A second call would connect each button twice, and one click would then act twice. It is
    // ignored whole, even when it brings other buttons.
    if (isWindowInputInstalled_) {
        return;
    }
    isWindowInputInstalled_ = true;
    // Has to precede connectWindowButtons, which connects what buttons_ holds at that moment;
    // buttons stored later would stay unconnected.
    buttons_ = buttons;
    connectViewMenu();
    connectWindowButtons();
    connectFullScreenLeave();
    installHintAndOverlay();
    registerNotifications();
    watchScreenSet();
    updateTrackingAreaOfMouse();
}
