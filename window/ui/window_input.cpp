// The pointer and the gestures over the picture: the four pointer areas that
// show and hide the bars and the window buttons' hover images, and the
// handlers of the drag view's gesture notifications.
#include "window/ui/window_controller.h"

#include "platform/localized.h"
#include "window/picture_surface.h"
#include "window/right_click.h"
#include "window/scroll_gesture.h"
#include "window/tracking_areas.h"
#include "window/ui/window_frames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

namespace {

// The system whose trackpads report tenfold smaller pinches, and whose window
// buttons have their own images.
const QString kAlternativeSystem = QStringLiteral("10.10");

// An image of the application by its resource name ("close.tiff").
QIcon imageNamed(const QString& name) {
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    return QIcon(QStringLiteral(":/images/%1.svg").arg(base));
}

// A gesture's "amount"; 0 for what is not a finite number.
float amountOf(const Notification& notification) {
    const float amount = notification.userInfo.value(QStringLiteral("amount")).toFloat();
    return std::isfinite(amount) ? amount : 0.0f;
}

}  // namespace

// Feeds the pointer areas from the pointer events of every widget of the main
// window, so the areas work above the picture and above the bars alike.
class WindowController::PointerTracker : public QObject {
public:
    explicit PointerTracker(WindowController& owner) : QObject(&owner), owner_(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != owner_.views_.window) {
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseMove:
            owner_.reportPointer(static_cast<QMouseEvent*>(event)->globalPosition());
            break;
        case QEvent::Enter:
            owner_.reportPointer(static_cast<QEnterEvent*>(event)->globalPosition());
            break;
        case QEvent::Leave:
            if (widget == owner_.views_.window) {
                owner_.reportPointer(std::nullopt);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    WindowController& owner_;
};

void WindowController::reportPointer(std::optional<QPointF> global) {
    QWidget* content = views_.content;
    std::optional<QPointF> local;
    if (global) {
        const QPointF topLeft = content->mapFromGlobal(*global);
        if (content->rect().contains(topLeft.toPoint())) {
            local = QPointF(topLeft.x(), content->height() - topLeft.y());
        }
    }
    for (const AreaCrossing& crossing : trackingAreas_->pointerAt(local)) {
        crossing.entered ? mouseEntered(crossing.where) : mouseExited(crossing.where);
    }
}

void WindowController::updateTrackingAreaOfMouse() {
    if (!trackingAreas_) {
        trackingAreas_ = std::make_unique<TrackingAreaWatcher>();
        pointerTracker_ = new PointerTracker(*this);
        qApp->installEventFilter(pointerTracker_);
    }
    trackingAreas_->install(contentSize());
}

void WindowController::setWindowButtonImages(bool hover) {
    const QString prefix =
        needs_.isOSVersionEqualToMajorDotMinorString(kAlternativeSystem) ? QStringLiteral("x_") : QString();
    const QString suffix = hover ? QStringLiteral("_enter.tiff") : QStringLiteral(".tiff");
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {buttons_.close, "close"}, {buttons_.minimize, "min"}, {buttons_.zoom, "zoom"}};
    for (const auto& [button, base] : buttons) {
        if (button) {
            button->setIcon(imageNamed(prefix + QString::fromLatin1(base) + suffix));
        }
    }
}

void WindowController::mouseEntered(const QString& where) {
    const bool full = isContentViewInFullScreen();
    if (where == kAreaController) {
        needs_.updateControlBarBeforeShow();
        if (views_.controlBar) views_.controlBar->show();
        emit pointerInWindowChanged(true);
    } else if (where == kAreaTitleBar && !full) {
        if (views_.titleBar) views_.titleBar->show();
        needs_.setFileNameLayersHidden(false);
        needs_.setNeedsDisplay();
    } else if (where == kAreaTrafficLight && !full) {
        setWindowButtonImages(true);
    } else if (where == kAreaWindow) {
        emit pointerInWindowChanged(true);
    }
}

void WindowController::mouseExited(const QString& where) {
    const bool full = isContentViewInFullScreen();
    if (where == kAreaController) {
        if (views_.controlBar) views_.controlBar->hide();
    } else if (where == kAreaTitleBar && !full) {
        if (views_.titleBar) views_.titleBar->hide();
        needs_.setFileNameLayersHidden(true);
        needs_.setNeedsDisplay();
    } else if (where == kAreaTrafficLight && !full) {
        setWindowButtonImages(false);
    } else if (where == kAreaWindow) {
        emit pointerInWindowChanged(false);
    }
}

void WindowController::myRightMouseDown(const Notification&) {
    const bool leftHalf = isInLeftHalf(QCursor::pos().x(), windowFrame(views_.window));
    if (needs_.isFFDecodingMode()) {
        if (rightClickTogglesPlayPause(leftHalf, surface_.rateOfMovie())) {
            emit playPauseRequested();
        }
        return;
    }
    if (!needs_.isNativePlayerLoaded()) {
        return;
    }
    const NativeRateStep step = nativeRightClickRate(leftHalf, needs_.rateForNT());
    // A refused rate (no backwards play on this back end) has said so already.
    if (needs_.setRateForNT(step.rate, step.isMultiPlay)) {
        needs_.showMessage(step.messageIsLocalizationKey ? localized(step.message) : step.message,
                           step.messageSeconds);
    }
}

void WindowController::myScrollGestureLeftRight(const Notification& notification) {
    if (needs_.isAnyMovieLoaded()) {
        emit seekStepRequested(swipeSeekSeconds(amountOf(notification)));
    }
}

void WindowController::myScrollGestureUpDown(const Notification& notification) {
    emit volumeStepRequested(amountOf(notification) < 0.0f);
}

void WindowController::myMagnifyIncDec(const Notification& notification) {
    if (!needs_.isAnyMovieLoaded() || isContentViewInFullScreen()) {
        return;
    }
    if (const std::optional<PinchResize> pinch = pinchResize(
            amountOf(notification), needs_.isOSVersionEqualToMajorDotMinorString(kAlternativeSystem))) {
        resizeWindowBySteps(pinch->grow, pinch->steps);
    }
}
