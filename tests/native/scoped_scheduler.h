// A run-loop scheduler whose pending work dies with it: the controller of
// one test owns it, so a message hide scheduled 5 s ahead never runs on the
// next test's controller.
#pragma once

#include "controller/scheduler.h"

#include <QObject>
#include <QTimer>
#include <cmath>

class ScopedScheduler : public Scheduler {
public:
    void schedule(double delaySec, std::function<void()> task) override {
        QTimer::singleShot(static_cast<int>(std::lround(delaySec * 1000.0)), &context_, std::move(task));
    }

private:
    QObject context_;  // its timers go with it
};
