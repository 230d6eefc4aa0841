// The engine's pictures on a real OpenGL surface (Xvfb): a colour-bar movie
// played into a VideoSurface shows the bars' colours where they belong.
#include "engine/my_caopengl_layer.h"
#include "tests/test_support.h"
#include "window/ui/video_surface.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The mean colour of a small square around (x, y), in fractions of the size.
QColor meanColour(const QImage& image, double fx, double fy) {
    const int cx = int(fx * image.width()), cy = int(fy * image.height());
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = cy - 4; y <= cy + 4; ++y)
        for (int x = cx - 4; x <= cx + 4; ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red(), g += c.green(), b += c.blue(), ++n;
        }
    return QColor(int(r / n), int(g / n), int(b / n));
}

TEST(VideoSurface, ShowsTheColourBars) {
    MyCAOpenGLLayer engine;
    ASSERT_EQ(engine.openMovieFile(test_support::mediaPath("surface_bars.mkv")).left(5), "+1000");
    VideoSurface surface(engine);
    surface.resize(640, 360);
    surface.show();
    ASSERT_TRUE(engine.setDefaultOutputAndTimersBeforeStartWithVolume(0.0f));
    engine.setCurrentTimeSec(0.0, true);
    engine.restartTimers();
    engine.setRate(1.0);
    ASSERT_TRUE(test_support::waitUntil([&] { return engine.playbackStatistics().presented >= 10; }, 5000));
    const QImage frame = surface.grabFramebuffer();
    engine.cleanBeforeQuit();
    // The upper bars of the pattern: 75% white, yellow, cyan, green, magenta, red, blue.
    struct Bar {
        double x;
        QColor colour;
    };
    const Bar bars[] = {{1.0 / 14, QColor(191, 191, 191)}, {3.0 / 14, QColor(191, 191, 0)},
                        {5.0 / 14, QColor(0, 191, 191)},   {7.0 / 14, QColor(0, 191, 0)},
                        {9.0 / 14, QColor(191, 0, 191)},   {11.0 / 14, QColor(191, 0, 0)},
                        {13.0 / 14, QColor(0, 0, 191)}};
    // The exposure lift (0.1 EV) and the compression move colours a little.
    constexpr int kTolerance = 28;
    for (const Bar& bar : bars) {
        const QColor seen = meanColour(frame, bar.x, 0.3);
        SCOPED_TRACE(testing::Message() << bar.x << ": " << seen.red() << "," << seen.green() << "," << seen.blue());
        EXPECT_NEAR(seen.red(), bar.colour.red(), kTolerance);
        EXPECT_NEAR(seen.green(), bar.colour.green(), kTolerance);
        EXPECT_NEAR(seen.blue(), bar.colour.blue(), kTolerance);
    }
}

}  // namespace
