// The movie timer: started as the last step of every caption load, it drives
// everything that follows the playing position (ff_movie_tick.h).
#include "app/ui/app_controller.h"

#include "app/settings.h"
#include "controller/ff_movie_tick.h"
#include "engine/my_caopengl_layer.h"

#include <QTimer>

namespace {

// The movie timer's period; the end, stall and idle-pointer rules count in it.
constexpr int kMovieTimerMs = 400;

QTimer* makeRepeatingTimer(QObject* owner, int intervalMs) {
    auto* timer = new QTimer(owner);
    timer->setInterval(intervalMs);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

}  // namespace

void AppController::startMovieTimerAndCaptionTimer() {
    const bool ff = currentDecodingMode() == kFFDecodingMode;
    void (AppController::*tick)() = ff ? &AppController::updateDataAboutMovieForFF : &AppController::updateDataAboutMovieForNT;
    movieTimer = makeRepeatingTimer(this, kMovieTimerMs);
    connect(movieTimer, &QTimer::timeout, this, tick);
    movieTimer->start();
    // The first tick starts playback; it runs at the next turn of the run loop
    // instead of a whole period later, so a movie starts as soon as it is open.
    QPointer<QTimer> started = movieTimer;
    QTimer::singleShot(0, this, [this, started, tick] {
        if (started && started == movieTimer) (this->*tick)();
    });
}

void AppController::updateDataAboutMovieForFF() { ff_transport::updateDataAboutMovieForFF(*this); }

void AppController::updateCurrentTimeAndSliderBeforeShowMovieController() {
    if (currentDecodingMode() == kFFDecodingMode) {
        ff_transport::updateCurrentTimeAndSliderBeforeShowMovieController(*this);
    } else {
        updateCurrentTimeAndSliderBeforeShowMovieControllerForNT();
    }
}
