// The main window's size rules applied to the real window: the sizing functions
// read the window's current geometry and screen, and changeWindowSizeTo is the
// one path every size change takes (picture, captions, pointer areas follow).
#include "app/ui/app_controller.h"

#include "app/ui/my_window.h"
#include "platform/exception_log.h"
#include "window/aspect_ratio.h"
#include "window/ui/window_frames.h"
#include "window/window_sizer.h"

#include <QAction>
#include <QLabel>
#include <QScreen>
#include <cmath>

namespace {

// How long the size announcement stays on screen.
constexpr double kSizeMessageSeconds = 1.5;

QSizeF contentSizeOf(const AppController& controller) {
    return QSizeF(controller.contentView->size());
}

// In full screen the window covers its whole screen; the size is asked for
// before the window manager has necessarily resized the window.
QSizeF fullScreenSizeOf(const AppController& controller) {
    const QScreen* screen = screenOfWindow(controller.showWindow);
    return screen ? QSizeF(screen->geometry().size()) : QSizeF(controller.showWindow->size());
}

bool isSourceRatioMarked(const AppController& controller) {
    const QAction* source = controller.menuAction(QStringLiteral("sarMenuItem"));
    return source && source->isChecked();
}

void hideIfShown(const std::shared_ptr<TextLayer>& layer) {
    if (layer) {
        layer->hidden = true;
    }
}

// Bars and overlays would sit at the wrong place while the window changes size.
void hideBarsAndMessages(AppController& controller) {
    if (controller.titleBarView && controller.titleBarView->isVisible()) {
        controller.titleBarView->hide();
        hideIfShown(controller.rootBackFileNameLayer);
        hideIfShown(controller.rootForeFileNameLayer);
    }
    hideIfShown(controller.rootBackMsgTextLayer);
    hideIfShown(controller.rootForeMsgTextLayer);
    if (controller.movieControlView) {
        controller.movieControlView->hide();
    }
}

}  // namespace

WindowSizer AppController::windowSizer() const {
    // Before the first movie shown at its own ratio there is no ratio yet: the
    // fall-back size's stands in, so no size is ever derived from 0 or NaN.
    const double ratio = cRatio > 0.0 && std::isfinite(cRatio) ? cRatio
                                                                 : kFallbackNaturalWidth / kFallbackNaturalHeight;
    return WindowSizer(ratio, visibleFrameOfWindow(showWindow));
}

bool AppController::determineNaturalSizeRatio(const QVariantMap& tracks) {
    const QVariantMap video = tracks.value(QStringLiteral("videotrack")).toMap();
    const QSizeF track = naturalSizeOfTrack(video.value(QStringLiteral("width")).toInt(),
                                            video.value(QStringLiteral("height")).toInt());
    const NaturalSizeDecision decision = ::determineNaturalSizeRatio(
        track, naturalSize, cRatio, isSourceRatioMarked(*this), windowFrame(showWindow).size());
    naturalSize = decision.naturalSize;
    cRatio = decision.cRatio;
    return decision.keepsUserSize;
}

void AppController::sizeWindowForMovie(const QVariantMap& tracks) {
    const bool keepsUserSize = determineNaturalSizeRatio(tracks);
    if (isContentViewInFullScreen()) {
        // The full-screen window is the main window itself: only the picture rect changes.
        const Frame picture = fullViewRect();
        changeWindowSizeTo(picture.width, picture.height, false, true, picture.x, picture.y);
        return;
    }
    if (keepsUserSize) {
        const Frame frame = windowFrame(showWindow);
        changeWindowSizeTo(frame.width, frame.height, false, false, 0.0f, 0.0f);
        return;
    }
    const QSizeF size = limitedSize(fittedNaturalSize());
    changeWindowSizeTo(size.width(), size.height(), false, false, 0.0f, 0.0f);
    placeWindowAfterResize();
}

QSizeF AppController::fittedNaturalSize() const {
    return windowSizer().naturalSize(naturalSize);
}

QSizeF AppController::maximumSize() const {
    return windowSizer().maximumSize();
}

QSizeF AppController::limitedSize(QSizeF size) const {
    return windowSizer().limitedSize(size);
}

QSizeF AppController::multipliedSize(int steps) const {
    return windowSizer().multipliedSize(contentSizeOf(*this), steps);
}

Frame AppController::fullViewRect() const {
    return windowSizer().fullViewRect(fullScreenSizeOf(*this));
}

bool AppController::isRealSize() const {
    return WindowSizer::isRealSize(windowFrame(showWindow).size(), naturalSize);
}

bool AppController::isMaximumSize() const {
    return windowSizer().isMaximumSize(contentSizeOf(*this));
}

bool AppController::isOverSize() const {
    return windowSizer().isOverSize(contentSizeOf(*this));
}

bool AppController::isMinimumSize() const {
    return WindowSizer::isMinimumSize(contentSizeOf(*this));
}

QPointF AppController::visibleOrigin(int* unchanged) const {
    const VisibleOriginResult result = windowSizer().visibleOrigin(windowFrame(showWindow));
    if (unchanged) {
        *unchanged = result.unchanged ? 1 : 0;
    }
    return result.origin;
}

QPointF AppController::centeredOrigin() const {
    return windowSizer().centeredOrigin(windowFrame(showWindow).size());
}

void AppController::changeWindowOriginTo(QPointF origin) {
    setWindowOrigin(showWindow, origin);
}

void AppController::placeWindowAfterResize() {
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

bool AppController::isContentViewInFullScreen() const {
    return showWindow && showWindow->isFullScreen();
}

void AppController::changeWindowSizeTo(double width, double height, bool msg, bool full, float x,
                                       float y) {
    const bool captionWasOn = isCaptionON();
    guardBody(QStringLiteral("c...w...s...t:"), [&] {
        removeOverlaysBeforeResize();
        setIsCaptionON(false);
        hideBarsAndMessages(*this);
        if (full) {
            changeContentViewsWindowBackgroundColor(true);
            const Frame picture{x, y, width, height};
            const double fullHeight = fullScreenSizeOf(*this).height();
            contentView->setGeometry(topLeftFromFrame(picture, fullHeight).toRect());
        } else {
            contentView->setGeometry(0, 0, static_cast<int>(width), static_cast<int>(height));
        }
        tellEngineAboutWindowScreen();
        if (!full) {
            const Frame old = windowFrame(showWindow);
            const bool keepTopLeft = x == 0.0f && y == 0.0f;
            setWindowFrame(showWindow, keepTopLeft ? Frame{old.x, old.maxY() - height, width, height}
                                                   : Frame{x, y, width, height});
        }
        setNeedsDisplay();
        const QString sizeText = QString::asprintf("%.0f x %.0f", width, height);
        if (csizeLabel) {
            csizeLabel->setText(sizeText);
        }
        if (msg) {
            showMessageThenHide(isRealSize() ? sizeText + QStringLiteral(" *") : sizeText,
                             kSizeMessageSeconds);
        }
        updateTrackingAreaOfMouse();
        fitCaptionsToContentSize();
    });
    // Even a failed resize must not leave the captions switched off for the rest of the run.
    setIsCaptionON(captionWasOn);
}

void AppController::resizeWindowBySteps(bool grow, int steps) {
    if (!isAnyMovieLoaded() || isContentViewInFullScreen()) {
        return;
    }
    if (grow ? !isMaximumSize() : !isMinimumSize()) {
        const QSizeF size = limitedSize(multipliedSize(steps));
        changeWindowSizeTo(size.width(), size.height(), true, false, 0.0f, 0.0f);
    }
    placeWindowAfterResize();
}
