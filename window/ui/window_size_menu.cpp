// The View menu's window commands and the window buttons: aspect ratios,
// Increase/Decrease Size, zoom, minimise, full window and the floating level.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "app/ui/my_window.h"
#include "engine/my_caopengl_layer.h"
#include "platform/defaults.h"
#include "window/aspect_ratio.h"
#include "window/saved_frame.h"
#include "window/ui/pointer_hiding.h"
#include "window/ui/window_frames.h"
#include "window/window_sizer.h"
#include "window/zoom_target.h"

#include <QAbstractButton>
#include <QAction>
#include <mutex>

namespace {

// Increase/Decrease Size move the leading side by this many 16-point steps (160 points).
constexpr int kMenuSizeSteps = 10;
// Delay before the message layers are restored after entering or leaving full screen.
constexpr int kFullWindowMessageRestoreMs = 10;
// scheduleAfter takes seconds, so the 10 ms become 0.01 here.
constexpr double kFullWindowMessageRestoreSeconds = kFullWindowMessageRestoreMs / 1000.0;

// Holds 1 while the window is set to float and 0 when it is not; readers test for exactly 1, so
// another value counts as not floating.
const QString kAwesomeKey = QStringLiteral("Awesome");
const QString kAspectRatioKey = QStringLiteral("AspectRatio");

// The items full screen takes away: the window has no size of its own there.
const QStringList& windowSizeItems() {
    // Built on the first call and then shared, so the returned reference stays valid for the rest
    // of the run.
    static const QStringList items{QStringLiteral("increaseMenuItem"), QStringLiteral("decreaseMenuItem"),
                                   QStringLiteral("awesomeMenuItem"), QStringLiteral("minimizeMenuItem"),
                                   QStringLiteral("zoomMenuItem")};
    return items;
}

// A name for which menuAction finds no action is skipped, so a menu lacking one of these items
// does not stop the others from changing.
void setItemsEnabled(const AppController& controller, bool enabled) {
    for (const QString& name : windowSizeItems()) {
        if (QAction* item = controller.menuAction(name)) {
            item->setEnabled(enabled);
        }
    }
}

// Passes the picture's offset along with its size, because a picture narrower or lower than the
// screen does not start at its corner. The other size changes in this file pass false where this
// one passes true.
void applyFullViewRect(AppController& controller) {
    const Frame picture = controller.fullViewRect();
    controller.changeWindowSizeTo(picture.width, picture.height, false, true,
                                  static_cast<float>(picture.x), static_cast<float>(picture.y));
}

// Passes an origin of 0, 0, so this alone does not settle where the window goes. Each caller
// follows it with placeWindowAfterResize or changeWindowOriginTo.
void applyLimitedSize(AppController& controller, QSizeF size) {
    const QSizeF limited = controller.limitedSize(size);
    controller.changeWindowSizeTo(limited.width(), limited.height(), false, false, 0.0f, 0.0f);
}

// The content's width with the height the ratio gives it.
QSizeF contentWidthAtRatio(const AppController& controller) {
    // Width is the side that stays: a content 960 wide at a ratio of 2.4 comes out as 960 x 400.
    return controller.windowSizer().sizeAtWidth(controller.contentView->width());
}

// Leaving full screen, the content returns to the window at the width it had
// before; the window manager may not have restored the window yet.
QSizeF normalWidthAtRatio(const AppController& controller) {
    // Qt keeps the windowed geometry here even while the window is still full screen. An invalid
    // rectangle has no usable width, so the content's current width stands in for it.
    const QRect normal = controller.showWindow->normalGeometry();
    if (!normal.isValid()) {
        return contentWidthAtRatio(controller);
    }
    return controller.windowSizer().sizeAtWidth(normal.width());
}

// Full screen is for watching: a paused movie starts.
void playIfPaused(AppController& controller) {
    // Outside kFFDecodingMode the rate belongs to the native player, so that case is settled here
    // and never reaches the engine below. A rate of exactly zero is what counts as paused.
    if (currentDecodingMode() != kFFDecodingMode) {
        if (controller.isNativePlayerLoaded() && controller.transportRate() == 0.0f) {
            controller.setTransportRate(1.0f, false);
        }
        return;
    }
    bool started = false;
    {
        // The test and the start share one hold of movieMutex, so code that takes the same mutex
        // cannot change the movie between them.
        std::lock_guard movie(controller.movieMutex);
        MyCAOpenGLLayer& engine = *controller.myGLLayer;
        if (engine.isAlsoHaveMovie() && engine.rate() == 0.0) {
            engine.setRate(1.0);
            started = true;
        }
    }
    // The button is updated after the mutex is released, and only when this call started the
    // movie; one already playing leaves the button alone.
    if (started) {
        controller.setPlayPauseButtonState(1);
    }
}

// Floating is switched off before showFullScreen because changing that flag hides and reshows the
// window. Only the window's level changes: the stored Awesome setting is left as it is, and
// leaveFullWindow reads it to bring the level back.
void enterFullWindow(AppController& controller) {
    controller.setFloatingWindowLevel(false);
    controller.showWindow->showFullScreen();
    setItemsEnabled(controller, false);
    applyFullViewRect(controller);
    hidePointerUntilMoved();
    controller.isHiddenOfMousePointer = true;
    playIfPaused(controller);
    controller.isInWindow = true;
}

// Undoes enterFullWindow in an order that matters: the window goes back to normal first, then gets
// its level, and is sized and placed last, so the final geometry is not applied to a full-screen
// window.
void leaveFullWindow(AppController& controller) {
    controller.showWindow->showNormal();
    controller.changeContentViewsWindowBackgroundColor(false);
    if (Defaults::standard().integerForKey(kAwesomeKey) == 1) {
        controller.setFloatingWindowLevel(true);
    }
    setItemsEnabled(controller, true);
    applyLimitedSize(controller, normalWidthAtRatio(controller));
    controller.placeWindowAfterResize();
}

}  // namespace

// The callers in this file store the new cRatio first, and this then refits the picture to it. In
// full screen only the picture rectangle changes; otherwise the content keeps its width, takes a
// new height and is placed again.
void AppController::changeWindowRatioTo(const QString& value, QAction* sender) {
    if (isContentViewInFullScreen()) {
        applyFullViewRect(*this);
    } else {
        applyLimitedSize(*this, contentWidthAtRatio(*this));
        placeWindowAfterResize();
    }
    // The ratio items form one exclusive group: marking the sender unmarks the rest.
    if (sender) {
        sender->setChecked(true);
    }
    Defaults::standard().setObject(value, kAspectRatioKey);
}

// Takes the ratio from the track instead of a fixed table: if naturalSizeOfTrack returns 1920 x
// 800, cRatio becomes 2.4. The division needs a height above zero.
void AppController::clickStoARMenu(QAction* sender) {
    const QSizeF natural = naturalSizeOfTrack(static_cast<int>(naturalSize.width()),
                                              static_cast<int>(naturalSize.height()));
    cRatio = natural.width() / natural.height();
    changeWindowRatioTo(kSourceAspectRatio, sender);
}

namespace {

// The optional is dereferenced without a test, so value must be a text that fixedAspectRatio
// knows. The same text is what gets saved as the setting.
void chooseFixedRatio(AppController& controller, const char* value, QAction* sender) {
    const QString stored = QString::fromLatin1(value);
    controller.cRatio = *fixedAspectRatio(stored);
    controller.changeWindowRatioTo(stored, sender);
}

}  // namespace

void AppController::click4x3ARMenu(QAction* sender) {
    chooseFixedRatio(*this, "4:3", sender);
}

void AppController::click169ARMenu(QAction* sender) {
    chooseFixedRatio(*this, "16:9", sender);
}

void AppController::click185ARMenu(QAction* sender) {
    chooseFixedRatio(*this, "1.85:1", sender);
}

void AppController::click235ARMenu(QAction* sender) {
    chooseFixedRatio(*this, "2.35:1", sender);
}

void AppController::click240ARMenu(QAction* sender) {
    chooseFixedRatio(*this, "2.40:1", sender);
}

// The direction is given twice, by the flag and by the sign of the step count; Decrease passes
// false with a negative count.
void AppController::clickIncreaseSizeMenu(QAction*) {
    resizeWindowBySteps(true, kMenuSizeSteps);
}

void AppController::clickDecreaseSizeMenu(QAction*) {
    resizeWindowBySteps(false, -kMenuSizeSteps);
}

// One button with three outcomes. Below maximum size the window's frame is remembered and the
// window grows and is centred; at maximum size but outside the visible frame it is only centred;
// at maximum size and in place it returns to the remembered frame.
void AppController::clickZoomButton(QObject*) {
    const QAction* fullScreenItem = menuAction(QStringLiteral("enterFullScreenMenuItem"));
    if (!isAnyMovieLoaded() || !fullScreenItem || !fullScreenItem->isEnabled()) {
        return;
    }
    if (!isMaximumSize()) {
        // Must come before the resize, or the enlarged frame would be remembered and the next zoom
        // would have nothing smaller to return to.
        beforeShowWindowSizeString = savedFrameOfWindow(showWindow);
        applyLimitedSize(*this, maximumSize());
        changeWindowOriginTo(centeredOrigin());
        return;
    }
    // visibleOrigin reports through this flag, and zero means the window has to move. The origin
    // it returns is ignored because the window is centred instead.
    int unchanged = 1;
    visibleOrigin(&unchanged);
    if (!unchanged) {
        changeWindowOriginTo(centeredOrigin());
        return;
    }
    // Worked out before the string is reset on the next statement, which would otherwise wipe the
    // frame being restored.
    const std::optional<Frame> target =
        zoomRestoreFrame(beforeShowWindowSizeString, windowSizer());
    // A kept frame is used once; a damaged one is dropped too, so the next zoom can fall back.
    beforeShowWindowSizeString = kUnsavedFrame;
    if (!target) {
        return;
    }
    changeWindowSizeTo(target->width, target->height, false, false, static_cast<float>(target->x),
                       static_cast<float>(target->y));
    placeWindowAfterResize();
}

void AppController::clickMinButton(QObject*) {
    showWindow->showMinimized();
}

// setChecked does not emit clicked, so the handler is called directly after the button is put in
// the wanted state. Without a button, clickFullWindowButton simply toggles.
void AppController::clickEnterFullScreenMenu(QAction*) {
    if (fullWindowButton) {
        fullWindowButton->setChecked(!isContentViewInFullScreen());
    }
    clickFullWindowButton(fullWindowButton);
}

void AppController::clickFullWindowButton(QObject*) {
    // A click has already flipped a checkable button, so its checked state is the wanted one. With
    // no button, or one that cannot be checked, the opposite of the current state is taken.
    const bool entering = fullWindowButton && fullWindowButton->isCheckable()
                              ? fullWindowButton->isChecked()
                              : !isContentViewInFullScreen();
    // When the window is already in the wanted state nothing is entered or left, but the click is
    // still counted and the message layers are still scheduled for restoring.
    if (entering != isContentViewInFullScreen()) {
        entering ? enterFullWindow(*this) : leaveFullWindow(*this);
    }
    ++keyCountClick;
    scheduleAfter(kFullWindowMessageRestoreSeconds, [this] { restoreHiddenMsgTextLayer(); });
}

void AppController::clickAwesomeMenu(QAction* sender) {
    if (isContentViewInFullScreen()) {
        if (sender) {
            // A checkable action flips its mark before its handler runs. The level does not change
            // in full screen, so the mark is set back to match the stored setting.
            sender->setChecked(Defaults::standard().integerForKey(kAwesomeKey) == 1);
        }
        return;
    }
    // Toggles the stored setting: 1 turns floating off, and any other value turns it on.
    const bool floating = Defaults::standard().integerForKey(kAwesomeKey) != 1;
    setFloatingWindowLevel(floating);
    if (QAction* item = menuAction(QStringLiteral("awesomeMenuItem"))) {
        item->setChecked(floating);
    }
    Defaults::standard().setObject(floating ? 1 : 0, kAwesomeKey);
}

void AppController::setFloatingWindowLevel(bool floating) {
    // Returning early when the flag already matches spares the window a needless hide and show.
    if (showWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == floating) {
        return;
    }
    // Changing a window's flags hides it; a visible window is shown again at its new level.
    const bool wasVisible = showWindow->isVisible();
    showWindow->setWindowFlag(Qt::WindowStaysOnTopHint, floating);
    if (wasVisible) {
        showWindow->show();
    }
}
