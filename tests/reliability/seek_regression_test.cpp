// Forward seeks, into the last two seconds of a movie too, from a clock at 0
// (the first seek after a load, `zembrix-cli play --seek`): the clock must
// land on the target itself, neither fall back to the start nor to a key
// frame, in an MP4 whose index lists every picture as well as in a Matroska
// file that indexes key frames.
#include "engine/my_caopengl_layer.h"
#include "tests/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr double kClockStepSec = 1.0 / 48000.0;  // one sample of the movies' audio

struct SeekCase {
    const char* file;
    double target;
    double expectedClock;  // right after the seek, before any audio re-bases it
};

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.file << " to " << c.target; }

class ForwardSeek : public testing::TestWithParam<SeekCase> {};

TEST_P(ForwardSeek, LandsWhereTheSeekRulesPutIt) {
    const SeekCase& c = GetParam();
    MyCAOpenGLLayer engine;
    ASSERT_EQ(engine.openMovieFile(test_support::mediaPath(c.file)), QLatin1String("+1000"));
    ASSERT_TRUE(engine.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f));
    engine.setCurrentTimeSec(c.target, true);
    EXPECT_NEAR(engine.currentTimeSec() - engine.startTimeSec(), c.expectedClock, kClockStepSec)
        << c.file << " seek to " << c.target;
    engine.restartTimers();
    engine.setRate(1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The sound from the target on re-bases the clock at the target, never before it.
    EXPECT_GE(engine.currentTimeSec() - engine.startTimeSec(), c.expectedClock) << c.file;
    engine.cleanBeforeOpenFile();
}

INSTANTIATE_TEST_SUITE_P(
    KeyFramesEachSecond, ForwardSeek,
    testing::Values(SeekCase{"rel_keys_each_second.mp4", 3.0, 3.0},
                    SeekCase{"rel_keys_each_second.mp4", 4.5, 4.5},  // after the last key frame
                    SeekCase{"rel_keys_each_second.mp4", 2.5, 2.5},
                    SeekCase{"rel_keys_each_second.mp4", 1.0, 1.0},
                    SeekCase{"rel_keys_each_second.mkv", 3.0, 3.0},
                    // Matroska reads its cues at the first seek: the seek
                    // still finds the key frame before the target.
                    SeekCase{"rel_keys_each_second.mkv", 4.5, 4.5},
                    SeekCase{"rel_keys_each_second.mkv", 2.5, 2.5}));

// A movie shorter than the near-end margin: its near-end zone starts at 0, not
// before the start, so no seek puts the clock at a negative time.
TEST(ShortMovieSeek, NeverPutsTheClockBeforeTheStart) {
    MyCAOpenGLLayer engine;
    ASSERT_EQ(engine.openMovieFile(test_support::mediaPath("rel_one_second.mp4")), QLatin1String("+1000"));
    ASSERT_TRUE(engine.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f));
    for (const double t : {0.0, 0.5, 0.9}) {
        engine.setCurrentTimeSec(t, true);
        EXPECT_GE(engine.currentTimeSec(), 0.0) << "seek to " << t;
        EXPECT_LE(engine.currentTimeSec(), t + kClockStepSec) << "seek to " << t;
    }
}

// Time stamps FFmpeg cannot make sense of leave the container's duration
// unknown: the engine reports no more than it has read (not minus 292,000 years), and seeks neither
// land at a negative time nor all go to the near-end zone.
TEST(UnknownDurationSeek, StaysOnTheMoviesTimeLine) {
    MyCAOpenGLLayer engine;
    const QString path = test_support::mediaPath("rel_negative_times.mkv");
    ASSERT_EQ(engine.openMovieFile(path), QLatin1String("+1000"));
    EXPECT_FALSE(engine.isDurationKnown());
    EXPECT_GE(engine.fileDurationSec(), 0.0);
    EXPECT_EQ(MyCAOpenGLLayer::durationSecOfMovieFile(path), 0.0);
    ASSERT_TRUE(engine.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f));
    engine.setCurrentTimeSec(1.0, true);
    EXPECT_GE(engine.currentTimeSec(), 0.0);
    EXPECT_LE(engine.currentTimeSec(), 1.0 + kClockStepSec);
}

// The reported symptom end to end: play --seek 3 goes on from 3 s, not the start.
TEST(PlayWithSeek, GoesOnFromTheSeekPosition) {
    QProcess cli;
    cli.start(qEnvironmentVariable("ZEMBRIX_CLI"),
              {"play", test_support::mediaPath("rel_keys_each_second.mp4"), "--seek", "3", "--seconds", "0.5"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    const QByteArray last = cli.readAllStandardOutput().trimmed().split('\n').last();
    const QJsonObject report = QJsonDocument::fromJson(last).object();
    ASSERT_EQ(report.value("result").toString(), "+1000");
    EXPECT_GE(report.value("positionSec").toDouble(), 3.0);
}

}  // namespace
