// The View menu's window commands and the window buttons: aspect ratios,
// Increase/Decrease Size, zoom, minimise, full window and the floating level.
#include "window/ui/window_controller.h"

#include "platform/defaults.h"
#include "window/aspect_ratio.h"
#include "window/picture_surface.h"
#include "window/saved_frame.h"
#include "window/ui/pointer_hiding.h"
#include "window/ui/window_frames.h"
#include "window/window_sizer.h"
#include "window/zoom_target.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace {

// Increase/Decrease Size move the leading side by this many 16-point steps (160 points).
constexpr int kMenuSizeSteps = 10;
// Delay before the message layers are restored after entering or leaving full screen.
constexpr double kFullWindowMessageRestoreSeconds = 0.01;

const QString kAwesomeKey = QStringLiteral("Awesome");
const QString kAspectRatioKey = QStringLiteral("AspectRatio");

// The items full screen takes away: the window has no size of its own there.
const QStringList& windowSizeItems() {
    static const QStringList items{QStringLiteral("increaseMenuItem"), QStringLiteral("decreaseMenuItem"),
                                   QStringLiteral("awesomeMenuItem"), QStringLiteral("minimizeMenuItem"),
                                   QStringLiteral("zoomMenuItem")};
    return items;
}

}  // namespace

void WindowController::setWindowSizeItemsEnabled(bool enabled) {
    for (const QString& name : windowSizeItems()) {
        if (QAction* item = needs_.menuAction(name)) {
            item->setEnabled(enabled);
        }
    }
}

void WindowController::applyFullViewRect() {
    const Frame picture = fullViewRect();
    changeWindowSizeTo(picture.width, picture.height, false, true, static_cast<float>(picture.x),
                       static_cast<float>(picture.y));
}

void WindowController::applyLimitedSize(QSizeF size) {
    const QSizeF limited = limitedSize(size);
    changeWindowSizeTo(limited.width(), limited.height(), false, false, 0.0f, 0.0f);
}

// The content's width with the height the ratio gives it.
QSizeF WindowController::contentWidthAtRatio() const {
    return windowSizer().sizeAtWidth(views_.content->width());
}

// Leaving full screen, the content returns to the window at the width it had
// before; the window manager may not have restored the window yet.
QSizeF WindowController::normalWidthAtRatio() const {
    const QRect normal = views_.window->normalGeometry();
    if (!normal.isValid()) {
        return contentWidthAtRatio();
    }
    return windowSizer().sizeAtWidth(normal.width());
}

// Full screen is for watching: a paused movie starts.
void WindowController::playIfPaused() {
    if (!needs_.isFFDecodingMode()) {
        if (needs_.isNativePlayerLoaded() && needs_.rateForNT() == 0.0f) {
            needs_.setRateForNT(1.0f, false);
        }
        return;
    }
    if (surface_.startIfPaused()) {
        emit playStartedForFullScreen();
    }
}

void WindowController::enterFullWindow() {
    setFloatingWindowLevel(false);
    views_.window->showFullScreen();
    setWindowSizeItemsEnabled(false);
    applyFullViewRect();
    hidePointerUntilMoved();
    emit pointerHiddenForFullScreen();
    playIfPaused();
    emit pointerInWindowChanged(true);
}

void WindowController::leaveFullWindow() {
    views_.window->showNormal();
    needs_.setWindowBackgroundBlack(false);
    if (Defaults::standard().integerForKey(kAwesomeKey) == 1) {
        setFloatingWindowLevel(true);
    }
    setWindowSizeItemsEnabled(true);
    applyLimitedSize(normalWidthAtRatio());
    placeWindowAfterResize();
}

void WindowController::changeWindowRatioTo(const QString& value, QAction* sender) {
    if (isContentViewInFullScreen()) {
        applyFullViewRect();
    } else {
        applyLimitedSize(contentWidthAtRatio());
        placeWindowAfterResize();
    }
    // The ratio items form one exclusive group: marking the sender unmarks the rest.
    if (sender) {
        sender->setChecked(true);
    }
    Defaults::standard().setObject(value, kAspectRatioKey);
}

void WindowController::clickStoARMenu(QAction* sender) {
    const QSizeF natural = naturalSizeOfTrack(static_cast<int>(naturalSize_.width()),
                                              static_cast<int>(naturalSize_.height()));
    cRatio_ = natural.width() / natural.height();
    changeWindowRatioTo(kSourceAspectRatio, sender);
}

void WindowController::chooseFixedRatio(const QString& value, QAction* sender) {
    cRatio_ = *fixedAspectRatio(value);
    changeWindowRatioTo(value, sender);
}

void WindowController::click4x3ARMenu(QAction* sender) {
    chooseFixedRatio(QStringLiteral("4:3"), sender);
}

void WindowController::click169ARMenu(QAction* sender) {
    chooseFixedRatio(QStringLiteral("16:9"), sender);
}

void WindowController::click185ARMenu(QAction* sender) {
    chooseFixedRatio(QStringLiteral("1.85:1"), sender);
}

void WindowController::click235ARMenu(QAction* sender) {
    chooseFixedRatio(QStringLiteral("2.35:1"), sender);
}

void WindowController::click240ARMenu(QAction* sender) {
    chooseFixedRatio(QStringLiteral("2.40:1"), sender);
}

void WindowController::clickIncreaseSizeMenu(QAction*) {
    resizeWindowBySteps(true, kMenuSizeSteps);
}

void WindowController::clickDecreaseSizeMenu(QAction*) {
    resizeWindowBySteps(false, -kMenuSizeSteps);
}

void WindowController::clickZoomButton(QObject*) {
    const QAction* fullScreenItem = needs_.menuAction(QStringLiteral("enterFullScreenMenuItem"));
    if (!needs_.isAnyMovieLoaded() || !fullScreenItem || !fullScreenItem->isEnabled()) {
        return;
    }
    QString& kept = keptFrames.beforeShowWindowSizeString;
    if (!isMaximumSize()) {
        kept = savedFrameOfWindow(views_.window);
        applyLimitedSize(maximumSize());
        changeWindowOriginTo(centeredOrigin());
        return;
    }
    int unchanged = 1;
    visibleOrigin(&unchanged);
    if (!unchanged) {
        changeWindowOriginTo(centeredOrigin());
        return;
    }
    const std::optional<Frame> target = zoomRestoreFrame(kept, windowSizer());
    // A kept frame is used once; a damaged one is dropped too, so the next zoom can fall back.
    kept = kUnsavedFrame;
    if (!target) {
        return;
    }
    changeWindowSizeTo(target->width, target->height, false, false, static_cast<float>(target->x),
                       static_cast<float>(target->y));
    placeWindowAfterResize();
}

void WindowController::clickMinButton(QObject*) {
    views_.window->showMinimized();
}

void WindowController::clickEnterFullScreenMenu(QAction*) {
    if (buttons_.fullWindow) {
        buttons_.fullWindow->setChecked(!isContentViewInFullScreen());
    }
    clickFullWindowButton(buttons_.fullWindow);
}

void WindowController::clickFullWindowButton(QObject*) {
    QAbstractButton* button = buttons_.fullWindow;
    const bool entering = button && button->isCheckable() ? button->isChecked() : !isContentViewInFullScreen();
    if (entering != isContentViewInFullScreen()) {
        entering ? enterFullWindow() : leaveFullWindow();
    }
    needs_.restoreHiddenMessagesAfter(kFullWindowMessageRestoreSeconds);
}

void WindowController::clickAwesomeMenu(QAction* sender) {
    if (isContentViewInFullScreen()) {
        if (sender) {
            sender->setChecked(Defaults::standard().integerForKey(kAwesomeKey) == 1);
        }
        return;
    }
    const bool floating = Defaults::standard().integerForKey(kAwesomeKey) != 1;
    setFloatingWindowLevel(floating);
    if (QAction* item = needs_.menuAction(QStringLiteral("awesomeMenuItem"))) {
        item->setChecked(floating);
    }
    Defaults::standard().setObject(floating ? 1 : 0, kAwesomeKey);
}

void WindowController::setFloatingWindowLevel(bool floating) {
    QWidget* window = views_.window;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == floating) {
        return;
    }
    // Changing a window's flags hides it; a visible window is shown again at its new level.
    const bool wasVisible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, floating);
    if (wasVisible) {
        window->show();
    }
}
