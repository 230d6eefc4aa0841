// A generated movie through the whole player under Xvfb: it loads, starts by
// itself at the first tick, its time moves on the control bar, the bar comes
// up when the pointer reaches the bottom edge and goes after 3.2 s with the
// pointer still, the movie is marked played, it ends with the play button off,
// and play starts it over.
#include "app/ui/app_controller.h"
#include "window/ui/my_window.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/value_slider.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "playlist/playlist_model.h"
#include "tests/test_support.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void saveScreenshot(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("ZEMBRIX_BINARY_DIR") + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    window->grab().save(dir + QStringLiteral("/") + name);
}

TEST(Playback, AGeneratedMovieStartsMovesEndsAndStartsOver) {
    Defaults::standard().setObject(1, QStringLiteral("DecodingPopUpItem"));
    auto alerts = std::make_shared<ScriptedAlerts>();
    auto previous = Alerts::install(alerts);
    AppController c;
    c.awakeFromNib();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.showWindow));
    MovieControlView* bar = c.movieControlBar();
    QCursor::setPos(c.showWindow->mapToGlobal(c.showWindow->rect().center()));

    c.cleanBeforeLoading();
    c.loadMovieFile(QUrl::fromLocalFile(test_support::mediaPath(QStringLiteral("transport_clip_6s.mp4"))));
    ASSERT_TRUE(alerts->shown.empty()) << alerts->shown[0].text.toStdString();
    ASSERT_TRUE(test_support::waitUntil([&] { return c.playPauseButtonState() == 1; }, 2000));

    // The pointer comes to the bottom edge: the bar shows with the time.
    const QPoint bottom = c.contentView->mapToGlobal(QPoint(c.contentView->width() / 2, c.contentView->height() - 20));
    QCursor::setPos(bottom);
    ASSERT_TRUE(test_support::waitUntil([&] { return c.isMovieControlViewShown(); }, 2000));
    ASSERT_TRUE(test_support::waitUntil([&] { return bar->currentTimeLabel->text() == "00:00:01"; }, 3000));
    EXPECT_GT(bar->timeSlider->doubleValue(), 0.9);
    EXPECT_EQ(bar->durationTimeLabel->text(), QStringLiteral("00:00:06"));
    saveScreenshot(c.showWindow, QStringLiteral("playing_with_control_bar.png"));

    // The bar stays while the pointer rests on it (tests/window covers that);
    // once the pointer is off it and still, the bar goes and, after 8 ticks,
    // the pointer with it.
    QCursor::setPos(c.showWindow->mapToGlobal(c.showWindow->rect().center()));
    ASSERT_TRUE(test_support::waitUntil([&] { return !c.isMovieControlViewShown(); }, 4500));
    ASSERT_TRUE(test_support::waitUntil([&] { return c.isHiddenOfMousePointer; }, 4500));
    saveScreenshot(c.showWindow, QStringLiteral("playing_after_idle.png"));

    ASSERT_TRUE(test_support::waitUntil([&] { return c.playPauseButtonState() == 0; }, 8000));
    EXPECT_TRUE(c.currentEntry().reOpenDone);
    EXPECT_TRUE(c.menuAction(QStringLiteral("moveToTrashMenuItem"))->isEnabled());
    {
        std::lock_guard movie(c.movieMutex);
        EXPECT_EQ(c.myGLLayer->rate(), 0.0);
    }

    bar->playPauseButton->click();  // toggles on and asks to play: from the start again
    EXPECT_EQ(c.playPauseButtonState(), 1);
    EXPECT_LT(c.finalCurrentTimeSecForFF(), 1.0);
    ASSERT_TRUE(test_support::waitUntil([&] { return c.finalCurrentTimeSecForFF() > 0.5; }, 3000));
    c.cleanBeforeLoading();
    Alerts::install(previous);
}

}  // namespace
