// The controller's side of the pointer and the gestures over the picture:
// the four pointer areas that show and hide the bars and the window buttons'
// hover images, and the handlers of the drag view's gesture notifications.
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "app/ui/my_window.h"
#include "engine/my_caopengl_layer.h"
#include "platform/localized.h"
#include "window/right_click.h"
#include "window/scroll_gesture.h"
#include "window/tracking_areas.h"
#include "window/ui/window_frames.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QIcon>
#include <QMouseEvent>
#include <mutex>

namespace {

// The system whose trackpads report tenfold smaller pinches, and whose window
// buttons have their own images.
const QString kAlternativeSystem = QStringLiteral("10.10");

// An image of the application by its resource name ("close.tiff").
QIcon imageNamed(const QString& name) {
    // The name is cut at its first dot, so "close_enter.tiff" loads ":/images/close_enter.svg".
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    return QIcon(QStringLiteral(":/images/%1.svg").arg(base));
}

QString buttonImageName(const char* base, bool hover) {
    const QString prefix = AppController::isOSVersionEqualToMajorDotMinorString(kAlternativeSystem)
                               ? QStringLiteral("x_")
                               : QString();
    // On the alternative system, "close" becomes "x_close_enter.tiff" with the pointer over the
    // buttons and "x_close.tiff" without it.
    return prefix + QString::fromLatin1(base) + (hover ? QStringLiteral("_enter.tiff") : QStringLiteral(".tiff"));
}

void setWindowButtonImages(const AppController& controller, bool hover) {
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {controller.closeBT, "close"}, {controller.minBT, "min"}, {controller.zoomBT, "zoom"}};
    for (const auto& [button, base] : buttons) {
        if (button) {
            button->setIcon(imageNamed(buttonImageName(base, hover)));
        }
    }
}

void setFileNameLayersHidden(const AppController& controller, bool hidden) {
    for (const auto& layer : {controller.rootBackFileNameLayer, controller.rootForeFileNameLayer}) {
        if (layer) {
            layer->hidden = hidden;
        }
    }
}

// The engine's rate, or -1 (no right-click rule acts on it) without a movie.
float rateOfMovieInEngine(AppController& controller) {
    // The lock is held across both the test and the read, so no other holder of movieMutex can
    // change the movie between them. It is released on return, before the caller acts on the rate.
    std::lock_guard movie(controller.movieMutex);
    return controller.myGLLayer->isAlsoHaveMovie() ? static_cast<float>(controller.myGLLayer->rate()) : -1.0f;
}

// Feeds the pointer areas from the pointer events of every widget of the main
// window, so the areas work above the picture and above the bars alike.
class PointerTracker : public QObject {
public:
    // The main window is the parent, so Qt deletes the tracker, and with it the event filter,
    // together with that window. The controller is held by reference and must outlive it.
    explicit PointerTracker(AppController& controller) : QObject(controller.showWindow), controller_(controller) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter is installed on the application and sees the events of every object, so
        // anything outside the main window is turned away first.
        if (!widget || widget->window() != controller_.showWindow) {
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseMove:
            report(static_cast<QMouseEvent*>(event)->globalPosition());
            break;
        case QEvent::Enter:
            report(static_cast<QEnterEvent*>(event)->globalPosition());
            break;
        case QEvent::Leave:
            // Qt also sends Leave when the pointer goes from a bar to the picture beneath it. Only
            // the main window's own Leave means that the pointer has gone; acting on the others
            // would end every area while the pointer is still inside.
            if (widget == controller_.showWindow) {
                report(std::nullopt);
            }
            break;
        default:
            break;
        }
        // The events are only observed: returning false lets them go on to the widgets they were
        // meant for.
        return false;
    }

private:
    // Turns a desktop position into one inside the picture and passes the resulting crossings to
    // the controller. No position, or one outside the content view, reaches the watcher as
    // nullopt, which stands for a pointer that is in none of the areas.
    void report(std::optional<QPointF> global) {
        QWidget* content = controller_.contentView;
        std::optional<QPointF> local;
        if (global) {
            const QPointF topLeft = content->mapFromGlobal(*global);
            if (content->rect().contains(topLeft.toPoint())) {
                // The areas count y from the bottom: in a view 600 high, a pointer 50 below the
                // top edge is reported at y = 550.
                local = QPointF(topLeft.x(), content->height() - topLeft.y());
            }
        }
        for (const AreaCrossing& crossing : controller_.trackingAreas->pointerAt(local)) {
            crossing.entered ? controller_.mouseEntered(crossing.where) : controller_.mouseExited(crossing.where);
        }
    }

    AppController& controller_;
};

}  // namespace

// The first call creates the watcher and the one application-wide filter; later calls only lay the
// areas out again. Creating the filter each time would report every pointer event several times
// over.
void AppController::updateTrackingAreaOfMouse() {
    if (!trackingAreas) {
        trackingAreas = std::make_shared<TrackingAreaWatcher>();
        auto* tracker = new PointerTracker(*this);
        qApp->installEventFilter(tracker);
        pointerTracker = tracker;
    }
    // The areas are measured from the content view as it is now, so changeWindowSizeTo calls this
    // only after it has given the view its new geometry.
    trackingAreas->install(QSizeF(contentView->size()));
}

// The title bar and window button areas do nothing in full screen, while the controller and window
// areas work in both modes. The conditions on the mode sit in the else-if chain, so an ignored
// area simply falls through without matching a later branch.
void AppController::mouseEntered(const QString& where) {
    const bool full = isContentViewInFullScreen();
    if (where == kAreaController) {
        // Comes before show() so that the bar does not first appear with an old time and slider
        // position.
        updateCurrentTimeAndSliderBeforeShowMovieController();
        movieControlView->show();
        isInWindow = true;
    } else if (where == kAreaTitleBar && !full) {
        titleBarView->show();
        setFileNameLayersHidden(*this, false);
        setNeedsDisplay();
    } else if (where == kAreaTrafficLight && !full) {
        setWindowButtonImages(*this, true);
    } else if (where == kAreaWindow) {
        isInWindow = true;
    }
}

void AppController::mouseExited(const QString& where) {
    const bool full = isContentViewInFullScreen();
    if (where == kAreaController) {
        // isInWindow stays as it is here, because a pointer that leaves the control bar may still
        // be over the picture. Only leaving kAreaWindow clears it.
        movieControlView->hide();
    } else if (where == kAreaTitleBar && !full) {
        titleBarView->hide();
        setFileNameLayersHidden(*this, true);
        setNeedsDisplay();
    } else if (where == kAreaTrafficLight && !full) {
        setWindowButtonImages(*this, false);
    } else if (where == kAreaWindow) {
        isInWindow = false;
    }
}

void AppController::myRightMouseDown(const Notification&) {
    // The flip between Qt's and the frame's coordinates concerns y only, so the cursor's x can be
    // compared with the frame directly.
    const bool leftHalf = isInLeftHalf(QCursor::pos().x(), windowFrame(showWindow));
    if (currentDecodingMode() == kFFDecodingMode) {
        // Without a movie the rate is -1, for which no toggle follows. movieMutex is already free
        // again when the play/pause action runs.
        if (rightClickTogglesPlayPause(leftHalf, rateOfMovieInEngine(*this))) {
            clickPlayPauseMenu();
        }
        // This decoding mode ends here whether or not the click toggled anything; the rate steps
        // below belong to the native player alone.
        return;
    }
    if (!isNativePlayerLoaded()) {
        return;
    }
    const NativeRateStep step = nativeRightClickRate(leftHalf, transportRate());
    // A refused rate (no backwards play on this back end) has said so already.
    if (setTransportRate(step.rate, step.isMultiPlay)) {
        // The step's message is either a key to look up or finished text, and the flag beside it
        // tells which. It is shown only once the new rate has been accepted.
        showMessageThenHide(step.messageIsLocalizationKey ? localized(step.message) : step.message,
                            step.messageSeconds);
    }
}

void AppController::myScrollGestureLeftRight(const Notification& notification) {
    if (isAnyMovieLoaded()) {
        // A notification without an amount reads as 0, since an invalid QVariant converts to 0.
        seekStepBy(swipeSeekSeconds(notification.userInfo.value(QStringLiteral("amount")).toFloat()));
    }
}

void AppController::myScrollGestureUpDown(const Notification& notification) {
    const float amount = notification.userInfo.value(QStringLiteral("amount")).toFloat();
    // Only the sign counts: -3 and -0.5 both raise the volume by one menu action, and 2 lowers it
    // by one. How far the volume goes therefore depends on how many notifications arrive.
    amount < 0.0f ? clickVolumeUpMenu() : clickVolumeDownMenu();
}

void AppController::myMagnifyIncDec(const Notification& notification) {
    if (!isAnyMovieLoaded() || isContentViewInFullScreen()) {
        return;
    }
    const float amount = notification.userInfo.value(QStringLiteral("amount")).toFloat();
    // An empty result means that this pinch causes no resize. The system check is passed in
    // because the same finger movement arrives there with a tenfold smaller amount.
    if (const std::optional<PinchResize> pinch =
            pinchResize(amount, isOSVersionEqualToMajorDotMinorString(kAlternativeSystem))) {
        resizeWindowBySteps(pinch->grow, pinch->steps);
    }
}
