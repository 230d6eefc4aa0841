// The main window's size rules applied to the real window: the sizing functions
// read the window's current geometry and screen, and changeWindowSizeTo is the
// one path every size change takes (picture, captions, pointer areas follow).
#include "window/ui/window_controller.h"

#include "platform/exception_log.h"
#include "window/aspect_ratio.h"
#include "window/picture_surface.h"
#include "window/ui/window_frames.h"
#include "window/window_sizer.h"

#include <QAction>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

// How long the size announcement stays on screen.
constexpr double kSizeMessageSeconds = 1.5;

}  // namespace

QSizeF WindowController::contentSize() const {
    return QSizeF(views_.content->size());
}

// In full screen the window covers its whole screen; the size is asked for
// before the window manager has necessarily resized the window.
QSizeF WindowController::fullScreenSize() const {
    const QScreen* screen = screenOfWindow(views_.window);
    return screen ? QSizeF(screen->geometry().size()) : QSizeF(views_.window->size());
}

// Bars and overlays would sit at the wrong place while the window changes size.
void WindowController::hideBarsAndMessages() {
    if (views_.titleBar && views_.titleBar->isVisible()) {
        views_.titleBar->hide();
        needs_.setFileNameLayersHidden(true);
    }
    needs_.hideMessageLayers();
    if (views_.controlBar) {
        views_.controlBar->hide();
    }
}

WindowSizer WindowController::windowSizer() const {
    // Before the first movie shown at its own ratio there is no ratio yet: the
    // fall-back size's stands in, so no size is ever derived from 0 or NaN.
    const double ratio = cRatio_ > 0.0 && std::isfinite(cRatio_) ? cRatio_
                                                                   : kFallbackNaturalWidth / kFallbackNaturalHeight;
    return WindowSizer(ratio, visibleFrameOfWindow(views_.window));
}

void WindowController::setCRatio(double ratio) {
    cRatio_ = ratio > 0.0 && std::isfinite(ratio) ? ratio : 0.0;
}

bool WindowController::determineNaturalSizeRatio(const QVariantMap& tracks) {
    const QVariantMap video = tracks.value(QStringLiteral("videotrack")).toMap();
    const QSizeF track = naturalSizeOfTrack(video.value(QStringLiteral("width")).toInt(),
                                            video.value(QStringLiteral("height")).toInt());
    const QAction* source = needs_.menuAction(QStringLiteral("sarMenuItem"));
    const NaturalSizeDecision decision = ::determineNaturalSizeRatio(
        track, naturalSize_, cRatio_, source && source->isChecked(), windowFrame(views_.window).size());
    naturalSize_ = decision.naturalSize;
    cRatio_ = decision.cRatio;
    return decision.keepsUserSize;
}

void WindowController::sizeWindowForMovie(const QVariantMap& tracks) {
    const bool keepsUserSize = determineNaturalSizeRatio(tracks);
    if (isContentViewInFullScreen()) {
        // The full-screen window is the main window itself: only the picture rect changes.
        applyFullViewRect();
        return;
    }
    if (keepsUserSize) {
        const Frame frame = windowFrame(views_.window);
        changeWindowSizeTo(frame.width, frame.height, false, false, 0.0f, 0.0f);
        return;
    }
    const QSizeF size = limitedSize(fittedNaturalSize());
    changeWindowSizeTo(size.width(), size.height(), false, false, 0.0f, 0.0f);
    placeWindowAfterResize();
}

QSizeF WindowController::fittedNaturalSize() const {
    return windowSizer().naturalSize(naturalSize_);
}

QSizeF WindowController::maximumSize() const {
    return windowSizer().maximumSize();
}

QSizeF WindowController::limitedSize(QSizeF size) const {
    return windowSizer().limitedSize(size);
}

QSizeF WindowController::multipliedSize(int steps) const {
    return windowSizer().multipliedSize(contentSize(), steps);
}

Frame WindowController::fullViewRect() const {
    return windowSizer().fullViewRect(fullScreenSize());
}

bool WindowController::isRealSize() const {
    return WindowSizer::isRealSize(windowFrame(views_.window).size(), naturalSize_);
}

bool WindowController::isMaximumSize() const {
    return windowSizer().isMaximumSize(contentSize());
}

bool WindowController::isOverSize() const {
    return windowSizer().isOverSize(contentSize());
}

bool WindowController::isMinimumSize() const {
    return WindowSizer::isMinimumSize(contentSize());
}

QPointF WindowController::visibleOrigin(int* unchanged) const {
    const VisibleOriginResult result = windowSizer().visibleOrigin(windowFrame(views_.window));
    if (unchanged) {
        *unchanged = result.unchanged ? 1 : 0;
    }
    return result.origin;
}

QPointF WindowController::centeredOrigin() const {
    return windowSizer().centeredOrigin(windowFrame(views_.window).size());
}

void WindowController::changeWindowOriginTo(QPointF origin) {
    setWindowOrigin(views_.window, origin);
}

void WindowController::placeWindowAfterResize() {
    if (isMaximumSize()) {
        changeWindowOriginTo(centeredOrigin());
        return;
    }
    int unchanged = 1;
    const QPointF origin = visibleOrigin(&unchanged);
    if (!unchanged) {
        changeWindowOriginTo(origin);
    }
}

bool WindowController::isContentViewInFullScreen() const {
    return views_.window->isFullScreen();
}

void WindowController::tellEngineAboutWindowScreen() {
    // The native picture view follows the content view by itself.
    if (needs_.isFFDecodingMode()) {
        surface_.tellWindowScreenChanged(displayIdOfScreen(screenOfWindow(views_.window)));
    }
}

void WindowController::changeWindowSizeTo(double width, double height, bool msg, bool full, float x,
                                          float y) {
    bool captionWasOn = true;
    bool captionsSwitched = false;
    guardBody(QStringLiteral("c...w...s...t:"), [&] {
        emit contentResizeBegins();
        captionWasOn = needs_.setCaptionsOn(false);
        captionsSwitched = true;
        hideBarsAndMessages();
        if (full) {
            needs_.setWindowBackgroundBlack(true);
            const Frame picture{x, y, width, height};
            views_.content->setGeometry(topLeftFromFrame(picture, fullScreenSize().height()).toRect());
        } else {
            views_.content->setGeometry(0, 0, static_cast<int>(width), static_cast<int>(height));
        }
        tellEngineAboutWindowScreen();
        if (!full) {
            const Frame old = windowFrame(views_.window);
            const bool keepTopLeft = x == 0.0f && y == 0.0f;
            setWindowFrame(views_.window, keepTopLeft ? Frame{old.x, old.maxY() - height, width, height}
                                                      : Frame{x, y, width, height});
        }
        needs_.setNeedsDisplay();
        if (msg) {
            const QString sizeText = contentSizeText(QSizeF(width, height));
            needs_.showMessage(isRealSize() ? sizeText + QStringLiteral(" *") : sizeText, kSizeMessageSeconds);
        }
        updateTrackingAreaOfMouse();
        emit contentSizeChanged(QSizeF(width, height));
    });
    // Even a failed resize must not leave the captions switched off for the rest of the run.
    if (captionsSwitched) {
        needs_.setCaptionsOn(captionWasOn);
    }
}

void WindowController::resizeWindowBySteps(bool grow, int steps) {
    if (!needs_.isAnyMovieLoaded() || isContentViewInFullScreen()) {
        return;
    }
    if (grow ? !isMaximumSize() : !isMinimumSize()) {
        const QSizeF size = limitedSize(multipliedSize(steps));
        changeWindowSizeTo(size.width(), size.height(), true, false, 0.0f, 0.0f);
    }
    placeWindowAfterResize();
}

QString contentSizeText(QSizeF size) {
    return QString::asprintf("%.0f x %.0f", size.width(), size.height());
}
