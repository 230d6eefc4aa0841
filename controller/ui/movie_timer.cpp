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
    movieTimer = makeRepeatingTimer(this, kMovieTimerMs);
    if (currentDecodingMode() == kFFDecodingMode) {
        connect(movieTimer, &QTimer::timeout, this, &AppController::updateDataAboutMovieForFF);
    } else {
        connect(movieTimer, &QTimer::timeout, this, &AppController::updateDataAboutMovieForNT);
    }
    movieTimer->start();
}

void AppController::updateDataAboutMovieForFF() { ff_transport::updateDataAboutMovieForFF(*this); }

void AppController::updateCurrentTimeAndSliderBeforeShowMovieController() {
    if (currentDecodingMode() == kFFDecodingMode) {
        ff_transport::updateCurrentTimeAndSliderBeforeShowMovieController(*this);
    } else {
        updateCurrentTimeAndSliderBeforeShowMovieControllerForNT();
    }
}
