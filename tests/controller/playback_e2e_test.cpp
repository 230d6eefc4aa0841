// A generated movie through the whole player under Xvfb: it loads, starts by
// itself at the first tick, its time moves on the control bar, it is marked
// played, it ends with the play button off, and play starts it over.
#include "app/ui/app_controller.h"
#include "controller/ui/icon_button.h"
#include "controller/ui/movie_control_view.h"
#include "controller/ui/value_slider.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "tests/test_support.h"

#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(Playback, AGeneratedMovieStartsMovesEndsAndStartsOver) {
    Defaults::standard().setObject(1, QStringLiteral("DecodingPopUpItem"));
    auto alerts = std::make_shared<ScriptedAlerts>();
    auto previous = Alerts::install(alerts);
    AppController c;
    c.awakeFromNib();
    MovieControlView* bar = c.movieControlBar();

    c.cleanBeforeLoading();
    c.loadMovieFile(QUrl::fromLocalFile(test_support::mediaPath(QStringLiteral("transport_clip.mp4"))));
    ASSERT_TRUE(alerts->shown.empty()) << alerts->shown[0].text.toStdString();
    ASSERT_TRUE(test_support::waitUntil([&] { return c.playPauseButtonState() == 1; }, 2000));
    c.setMovieControlViewShown(true);
    ASSERT_TRUE(test_support::waitUntil([&] { return bar->currentTimeLabel->text() == "00:00:01"; }, 4000));
    EXPECT_GT(bar->timeSlider->doubleValue(), 0.9);
    EXPECT_EQ(bar->durationTimeLabel->text(), QStringLiteral("00:00:03"));

    ASSERT_TRUE(test_support::waitUntil([&] { return c.playPauseButtonState() == 0; }, 8000));
    EXPECT_TRUE(c.reOpenDone);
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
