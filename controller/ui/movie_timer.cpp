// The movie timer: started as the last step of every caption load, it drives
// everything that follows the playing position (Transport::updateDataAboutMovie).
#include "app/ui/app_controller.h"

#include "controller/ui/transport.h"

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
    connect(movieTimer, &QTimer::timeout, transport_.get(), &Transport::updateDataAboutMovie);
    movieTimer->start();
    // The first tick starts playback; it runs at the next turn of the run loop
    // instead of a whole period later, so a movie starts as soon as it is open.
    QPointer<QTimer> started = movieTimer;
    QTimer::singleShot(0, this, [this, started] {
        if (started && started == movieTimer) transport_->updateDataAboutMovie();
    });
}
