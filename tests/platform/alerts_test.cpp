// The alert seam: scripted answers, the main-thread hop, and no presenter.
#include "log_capture.h"
#include "platform/alerts.h"
#include "platform/main_thread.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// Checks how an alert request reaches the installed presenter and how its answer, a button index,
// gets back to the caller. The presenter is shared by the whole process, so each test installs its
// own and puts the previous one back at the end. The cases cover scripted answers, a call from a
// worker thread, and no presenter at all.
AlertRequest request(const QString& title) {
    return {title, QStringLiteral("text"), {QStringLiteral("OK"), QStringLiteral("Cancel")}, AlertStyle::Warning};
}

class ThreadRecordingAlerts : public ScriptedAlerts {
public:
    int present(const AlertRequest& r) override {
        onMainThread = isMainThread();
        return ScriptedAlerts::present(r);
    }
    bool onMainThread = false;
};

TEST(Alerts, ScriptedAnswersComeInOrderThenTheFirstButton) {
    auto scripted = std::make_shared<ScriptedAlerts>();
    scripted->answers = {1, 0};
    auto previous = Alerts::install(scripted);
    EXPECT_EQ(Alerts::show(request(QStringLiteral("ERROPEN"))), 1);
    EXPECT_EQ(Alerts::show(request(QStringLiteral("FFADERROR"))), 0);
    // Both scripted answers are used up by now, so the third alert gets index 0.
    EXPECT_EQ(Alerts::show(request(QStringLiteral("third"))), 0);
    ASSERT_EQ(scripted->shown.size(), 3u);
    EXPECT_EQ(scripted->shown[1].title, QStringLiteral("FFADERROR"));
    // install returns the presenter it replaces, so this line restores the old one and checks the
    // swap.
    EXPECT_EQ(Alerts::install(previous), scripted);
}

TEST(Alerts, AnAlertFromAWorkerIsShownOnTheMainThread) {
    auto scripted = std::make_shared<ThreadRecordingAlerts>();
    scripted->answers = {1};
    auto previous = Alerts::install(scripted);
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = Alerts::show(request(QStringLiteral("ERROPEN"))); });
    // The wait comes before the join because the worker is blocked until the main thread has shown
    // the alert; joining first would leave both waiting for each other. No button has index -1, so
    // it marks "no answer yet".
    EXPECT_TRUE(test_support::waitUntil([&] { return answer.load() != -1; }, 5000));
    worker.join();
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(scripted->onMainThread);
    Alerts::install(previous);
}

TEST(Alerts, WithoutAPresenterTheAlertIsLoggedAndAnsweredWithTheFirstButton) {
    auto previous = Alerts::install(nullptr);
    LogCapture log;
    EXPECT_EQ(Alerts::show(request(QStringLiteral("ERROPEN"))), 0);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(QLatin1String("ERROPEN")));
    Alerts::install(previous);
}

}  // namespace
