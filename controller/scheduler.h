// Deferred work on the main thread's run loop, behind a seam so that the
// timing rules of the transport (the deferred rate restoration, the message
// hiding delays) are tested with a manual clock instead of sleeping.
#pragma once

#include <QObject>
#include <functional>

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs task on the main thread after delaySec (0 = the next run-loop turn).
    virtual void schedule(double delaySec, std::function<void()> task) = 0;
};

// The application's scheduler: single-shot Qt timers on the main thread.
// Pending tasks die with the scheduler, so a task that captures its owner
// never runs after the owner is gone.
class RunLoopScheduler : public Scheduler {
public:
    void schedule(double delaySec, std::function<void()> task) override;

private:
    QObject context_;
};
