// What the transport needs of the settings, the pointer, the screen saver and
// the run loop, one member each.
#include "app/ui/app_controller.h"

#include "controller/pointer_rules.h"
#include "controller/scheduler.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/title_bar_view.h"
#include "controller/volume_rules.h"
#include "platform/defaults.h"
#include "platform/screensaver_inhibitor.h"
#include "window/ui/pointer_hiding.h"

#include <QCursor>
#include <algorithm>
#include <QGuiApplication>

MovieControlView* AppController::movieControlBar() const { return static_cast<MovieControlView*>(movieControlView); }

TitleBarView* AppController::titleBar() const { return static_cast<TitleBarView*>(titleBarView); }

// A hand-edited store may hold any number; the slider and the engine see one in range.
float AppController::storedVolume() const {
    return std::clamp(Defaults::standard().floatForKey(QStringLiteral("Volume")), kMinimumVolume, kMaximumVolume);
}

void AppController::storeVolume(float volume) { Defaults::standard().setObject(volume, QStringLiteral("Volume")); }

// The bar's widget spans the strip; its mask is the panel that takes the pointer.
bool AppController::isPointerOverControlBar() const {
    if (!isMovieControlViewShown()) return false;
    const QRegion panel = movieControlView->mask().isEmpty() ? QRegion(movieControlView->rect()) : movieControlView->mask();
    return panel.contains(movieControlView->mapFromGlobal(QCursor::pos()));
}

// Screen points with y growing upwards: only differences and containment are
// used, so flipping Qt's y is the whole conversion.
QPointF AppController::pointerLocation() const {
    const QPoint p = QCursor::pos();
    return {static_cast<double>(p.x()), -static_cast<double>(p.y())};
}

bool AppController::isAnyMouseButtonPressed() const { return QGuiApplication::mouseButtons() != Qt::NoButton; }

void AppController::hidePointerUntilMouseMoves() { hidePointerUntilMoved(); }

// The picture's bottom edge, in the window and in full screen alike: the
// content view is the whole window in one and the picture area in the other.
RevealStrip AppController::revealStripOfControlBar() const {
    const QPoint topLeft = contentView->mapToGlobal(QPoint(0, 0));
    const double bottom = -(static_cast<double>(topLeft.y()) + contentView->height());
    return {static_cast<float>(topLeft.x()), static_cast<float>(bottom), static_cast<float>(contentView->width())};
}

bool AppController::createDisplaySleepAssertion() {
    const std::optional<std::uint32_t> cookie =
        ScreenSaverInhibitor::inhibit(QStringLiteral("Zembrix"), QStringLiteral("NoDisplaySleepAssertion"));
    if (!cookie) return false;
    energyAssertionID = *cookie;
    return true;
}

bool AppController::releaseDisplaySleepAssertion() { return ScreenSaverInhibitor::uninhibit(energyAssertionID); }

void AppController::scheduleAfter(double seconds, std::function<void()> task) {
    if (!scheduler) scheduler = std::make_shared<RunLoopScheduler>();
    scheduler->schedule(seconds, std::move(task));
}
