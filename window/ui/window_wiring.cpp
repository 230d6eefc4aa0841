// Connects the window concern to the rest of the player once the windows,
// bars and menus exist: the View menu's window items, the window buttons, the
// window, screen and gesture notifications, and the pointer areas.
#include "app/ui/app_controller.h"

#include "app/ui/my_window.h"
#include "platform/defaults.h"
#include "platform/main_thread.h"
#include "platform/ui/command_table.h"
#include "playlist/recent_opened.h"
#include "window/scroll_gesture.h"
#include "window/ui/idle_hint_view.h"
#include "window/ui/my_view.h"
#include "window/ui/shortcut_overlay.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Used both to observe the window's own screen changes and to build the notification that
// watchScreenSet sends by hand, so windowChangedScreen sees the same name in both cases.
const QString kWindowChangedScreen = QStringLiteral("NSWindowDidChangeScreenNotification");

// Wraps a member function as the command's handler. The lambda copies the member pointer but holds
// the controller by reference, so the controller must outlive the handlers in its command table.
void connectItem(AppController& controller, const char* name, void (AppController::*handler)(QAction*)) {
    controller.commands().setHandler(QString::fromLatin1(name), [&controller, handler](QAction* item) {
        (controller.*handler)(item);
    });
}

void connectViewMenu(AppController& controller) {
    connectItem(controller, "sarMenuItem", &AppController::clickStoARMenu);
    connectItem(controller, "s4x3MenuItem", &AppController::click4x3ARMenu);
    connectItem(controller, "s169MenuItem", &AppController::click169ARMenu);
    connectItem(controller, "s185MenuItem", &AppController::click185ARMenu);
    connectItem(controller, "s235MenuItem", &AppController::click235ARMenu);
    connectItem(controller, "s240MenuItem", &AppController::click240ARMenu);
    connectItem(controller, "increaseMenuItem", &AppController::clickIncreaseSizeMenu);
    connectItem(controller, "decreaseMenuItem", &AppController::clickDecreaseSizeMenu);
    connectItem(controller, "enterFullScreenMenuItem", &AppController::clickEnterFullScreenMenu);
    connectItem(controller, "awesomeMenuItem", &AppController::clickAwesomeMenu);
    // Minimise and zoom have lambdas of their own because their handlers take a QObject*, which
    // does not fit the QAction* signature connectItem expects. The window buttons call the same
    // two handlers.
    controller.commands().setHandler(QStringLiteral("minimizeMenuItem"), [&controller](QAction* minimize) {
        controller.clickMinButton(minimize);
    });
    controller.commands().setHandler(QStringLiteral("zoomMenuItem"), [&controller](QAction* zoom) {
        controller.clickZoomButton(zoom);
    });
}

// The picture's own gestures for the window: a double-click toggles full
// screen, Esc leaves it, and a drag that carried the window past the screen's
// edge puts it back inside the visible frame.
void connectWindowGestures(AppController& controller) {
    // The lambdas copy this pointer, so they depend on the controller staying alive and not on
    // this function's parameter.
    AppController* c = &controller;
    QObject::connect(c->showWindow, &MyWindow::doubleClicked, c, [c] {
        const QAction* fullScreenItem = c->menuAction(QStringLiteral("enterFullScreenMenuItem"));
        // A double-click obeys the menu item: while full screen is disabled there, it does
        // nothing.
        if (fullScreenItem && fullScreenItem->isEnabled()) {
            c->clickEnterFullScreenMenu(c->menuAction(QStringLiteral("enterFullScreenMenuItem")));
        }
    });
    c->commands().setHandler(QStringLiteral("leaveFullScreenMenuItem"), [c] {
        // Esc only ever leaves. Without this test the shared toggle would enter full screen from a
        // normal window. Unlike the double-click, it does not ask whether the menu item is
        // enabled.
        if (c->isContentViewInFullScreen()) {
            c->clickEnterFullScreenMenu(c->menuAction(QStringLiteral("enterFullScreenMenuItem")));
        }
    });
    QObject::connect(c->showWindow, &MyWindow::dragMoveEnded, c, [c] {
        if (c->isContentViewInFullScreen()) {
            return;
        }
        // Starts at 1 and is cleared by visibleOrigin when the window has to move, so a drag that
        // ended inside the visible frame causes no further move.
        int unchanged = 1;
        const QPointF origin = c->visibleOrigin(&unchanged);
        if (!unchanged) {
            c->changeWindowOriginTo(origin);
        }
    });
}

// Rows of the empty window's recent list: the first ones of Open Recent.
constexpr int kMaxRecentInHint = 5;

// What the empty window offers to open again: what Open Recent lists, while it
// is still there.
QList<QUrl> readRecentVideos() {
    QList<QUrl> recent;
    for (const QString& path : recentOpenedFromStore(Defaults::standard().objectForKey(kRecentOpenedKey))) {
        // The limit counts files found, not paths read. With seven stored paths of which the
        // second is gone, the first, third, fourth, fifth and sixth are offered and the loop stops
        // at the seventh.
        if (recent.size() == kMaxRecentInHint) break;
        if (QFileInfo::exists(path)) recent.append(QUrl::fromLocalFile(path));
    }
    return recent;
}

// Both views are created before anything uses them; showIdleHint at the end would return at once
// if idleHint were still null.
void installHintAndOverlay(AppController& controller) {
    AppController* c = &controller;
    c->idleHint = new IdleHintView(c->dragView);
    QObject::connect(c->idleHint, &IdleHintView::openRequested, c, [c] {
        // Triggering the menu's own action sends the hint down the same path as the menu, and a
        // disabled Open item stays without effect.
        if (QAction* open = c->menuAction(QStringLiteral("openMenuItem"))) open->trigger();
    });
    // openPanelOK takes a list, so the one chosen video is wrapped as a list of one.
    QObject::connect(c->idleHint, &IdleHintView::recentVideoChosen, c, [c](const QUrl& url) { c->openPanelOK({url}); });
    c->shortcutOverlay = new ShortcutOverlay(c->mainMenu(), c->contentView);
    c->commands().setHandler(QStringLiteral("shortcutsMenuItem"), [c] { c->clickShortcutsMenu(); });
    c->showIdleHint(!c->isAnyMovieLoaded());
}

// A null button is passed over, so a window built without one of them still gets the rest wired.
// The controller is the connection's context, so Qt drops the connection when the controller is
// destroyed.
void connectButton(AppController& controller, QAbstractButton* button, std::function<void()> action) {
    if (button) {
        QObject::connect(button, &QAbstractButton::clicked, &controller, std::move(action));
    }
}

void connectWindowButtons(AppController& controller) {
    AppController* c = &controller;
    connectButton(controller, controller.closeBT, [c] { c->showWindow->close(); });
    connectButton(controller, controller.minBT, [c] { c->clickMinButton(c->minBT); });
    connectButton(controller, controller.zoomBT, [c] { c->clickZoomButton(c->zoomBT); });
    connectButton(controller, controller.fullWindowButton,
                  [c] { c->clickFullWindowButton(c->fullWindowButton); });
}

// The controller is both the registered observer and the target, held by reference in the
// callback, so it must stay alive for as long as the registration does.
void observe(AppController& controller, const QString& name, const void* sender,
             void (AppController::*handler)(const Notification&)) {
    NotificationCenter::defaultCenter().addObserver(
        &controller, name, sender, [&controller, handler](const Notification& n) { (controller.*handler)(n); });
}

void registerNotifications(AppController& controller) {
    observe(controller, kWindowChangedScreen, nullptr, &AppController::windowChangedScreen);
    observe(controller, QStringLiteral("NSWindowDidMoveNotification"), nullptr, &AppController::windowMoveOrResize);
    observe(controller, QStringLiteral("NSWindowDidResizeNotification"), nullptr,
            &AppController::windowMoveOrResize);
    // The gestures are observed for this view as sender, while the window notifications above are
    // registered with nullptr. The view must therefore exist before this runs.
    const void* dragView = controller.dragView;
    observe(controller, kRightMouseDown, dragView, &AppController::myRightMouseDown);
    // Right and left share one handler, as do up and down and the two magnify directions, so each
    // handler has to tell the direction from the notification it receives.
    observe(controller, kScrollGestureRight, dragView, &AppController::myScrollGestureLeftRight);
    observe(controller, kScrollGestureLeft, dragView, &AppController::myScrollGestureLeftRight);
    observe(controller, kScrollGestureUp, dragView, &AppController::myScrollGestureUpDown);
    observe(controller, kScrollGestureDown, dragView, &AppController::myScrollGestureUpDown);
    observe(controller, kMagnifyInc, dragView, &AppController::myMagnifyIncDec);
    observe(controller, kMagnifyDec, dragView, &AppController::myMagnifyIncDec);
}

// Attaching or detaching a screen is a screen change for every window. The
// screen list settles only after the signal, so the count is taken a turn later.
void watchScreenSet(AppController& controller) {
    auto screensChanged = [&controller] {
        // The inner lambda runs after this signal handler has returned, so it captures the
        // controller itself and not anything local. The controller must still exist on that next
        // turn.
        performOnNextTurn([&controller] { controller.windowChangedScreen({kWindowChangedScreen, nullptr, {}}); });
    };
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &controller, screensChanged);
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &controller, screensChanged);
}

}  // namespace

// The recent list is read again on each showing, before the view becomes visible, so a file
// deleted in the meantime is not offered. A call made before the hint is created does nothing.
void AppController::showIdleHint(bool shown) {
    if (!idleHint) return;
    if (shown) idleHint->setRecentVideos(readRecentVideos());
    idleHint->setVisible(shown);
}

void AppController::clickShortcutsMenu() {
    if (shortcutOverlay) shortcutOverlay->toggle();
}

// Runs its steps once per controller. A second pass would connect the buttons and gestures again,
// so a single click would act twice, and would create a second hint and overlay.
void AppController::installWindowGeometryAndInput() {
    if (isWindowInputInstalled) {
        return;
    }
    // Set before the steps rather than after them, so a call that comes back here during the
    // wiring returns at once.
    isWindowInputInstalled = true;
    connectViewMenu(*this);
    connectWindowButtons(*this);
    connectWindowGestures(*this);
    installHintAndOverlay(*this);
    registerNotifications(*this);
    watchScreenSet(*this);
    updateTrackingAreaOfMouse();
}
