/*
 * Rounds the delay to whole milliseconds, negatives to 0, for a context-bound single-shot timer.
 */
#include "controller/scheduler.h"

#include <QTimer>
#include <cmath>

void RunLoopScheduler::schedule(double delaySec, std::function<void()> task) {
    const int ms = static_cast<int>(std::lround(std::max(delaySec, 0.0) * 1000.0));
    QTimer::singleShot(ms, &context_, std::move(task));
}
