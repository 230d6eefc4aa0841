// The engine as the window's picture surface: what a screen change sets on
// the engine, and the rate answers without a movie and with a paused one.
#include "engine/my_caopengl_layer.h"
#include "platform/named_mutex.h"
#include "tests/test_support.h"
#include "window/ui/engine_picture_surface.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

class EngineSurface : public ::testing::Test {
protected:
    MyCAOpenGLLayer engine_;
    NamedMutex movieMutex_{"movie", lock_rank::movie};
    EnginePictureSurface surface_{engine_, movieMutex_};
};

TEST_F(EngineSurface, ScreenChangeAsksForAFreshPictureOnThatScreen) {
    engine_.setIsResized(false);
    engine_.setCountAfterChangeScreen(0);
    surface_.tellWindowScreenChanged(3);
    EXPECT_EQ(engine_.displayID(), 3u);
    EXPECT_TRUE(engine_.isResized());
    EXPECT_EQ(engine_.countAfterChangeScreen(), 1);
    // The movie lock is free again: the presenter is not kept waiting.
    std::unique_lock movie(movieMutex_, std::try_to_lock);
    EXPECT_TRUE(movie.owns_lock());
}

TEST_F(EngineSurface, WithoutAMovieThereIsNoRateAndNothingStarts) {
    EXPECT_EQ(surface_.rateOfMovie(), -1.0f);
    EXPECT_FALSE(surface_.startIfPaused());
    EXPECT_EQ(surface_.rateOfMovie(), -1.0f);
}

TEST_F(EngineSurface, PausedMovieStartsOnceAndDrawsOnItsOwnAfterAScreenChange) {
    const QString result = engine_.openMovieFile(test_support::mediaPath(QStringLiteral("window_640x480.mp4")));
    ASSERT_TRUE(result.startsWith(QStringLiteral("+1000"))) << result.toStdString();
    ASSERT_TRUE(engine_.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f));
    EXPECT_EQ(surface_.rateOfMovie(), 0.0f);
    EXPECT_TRUE(surface_.startIfPaused());
    EXPECT_EQ(surface_.rateOfMovie(), 1.0f);
    EXPECT_FALSE(surface_.startIfPaused());  // already playing
    surface_.tellWindowScreenChanged(0);
    EXPECT_TRUE(engine_.isAsynchronous());
    engine_.setRate(0.0);
}

}  // namespace
