// The kinds of files people have on their disks, played 4 s from the start
// through zembrix-cli play (real engine, headless audio, off-screen presenter):
// Matroska and WebM written to a pipe (no stored duration), transport streams
// (no seek index, one of them with a single key frame), a video without
// sound, PCM at 4 and 8 kHz,
// a quad track before a 5.1 one, sound that starts 1.5 s late, a variable
// frame rate, a fragmented MP4, an MPEG-2 program stream, an AVI without its
// index and an anamorphic PAL picture.
#include "tests/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

constexpr double kPlayedSec = 4.0;
constexpr double kPicturesPerSecond = 25.0;
constexpr double kLeastPresentedShare = 0.8;  // of the pictures the 4 s hold
constexpr double kPositionToleranceSec = 0.5;
constexpr double kMostLateDrops = 5.0;

QJsonObject runCli(const QStringList& arguments) {
    QProcess cli;
    cli.start(qEnvironmentVariable("ZEMBRIX_CLI"), arguments);
    if (!cli.waitForFinished(60000)) return {};
    const QList<QByteArray> lines = cli.readAllStandardOutput().trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object();
}

class RealFiles : public testing::TestWithParam<const char*> {};

TEST_P(RealFiles, PlaysFromTheStartWithItsPicturesOnTime) {
    const QString path = test_support::mediaPath(GetParam());
    const QJsonObject report = runCli({"play", path, "--seconds", QString::number(kPlayedSec)});
    ASSERT_EQ(report.value("result").toString(), "+1000") << GetParam();
    EXPECT_GE(report.value("presented").toDouble(), kLeastPresentedShare * kPlayedSec * kPicturesPerSecond);
    EXPECT_NEAR(report.value("positionSec").toDouble(), kPlayedSec, kPositionToleranceSec);
    EXPECT_LE(report.value("droppedLate").toDouble(), kMostLateDrops);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RealFiles,
                         testing::Values("real_pipe.mkv", "real_pipe.webm", "real_keys_every_second.ts",
                                         "real_one_key.ts", "real_silent.mp4", "real_pcm_4k.mkv", "real_pcm_8k.mkv",
                                         "real_quad_then_surround.mkv", "real_late_sound.mkv",
                                         "real_variable_rate.mkv", "real_fragmented.mp4",
                                         "real_program_stream.mpg", "real_no_index.avi", "real_anamorphic_pal.mp4"));

// A file written to a pipe stores no duration: probe says so rather than 0.
TEST(RealFilesProbe, ADurationNotStoredIsUnknownNotZero) {
    for (const char* name : {"real_pipe.mkv", "real_pipe.webm"}) {
        const QJsonObject report = runCli({"probe", test_support::mediaPath(name)});
        ASSERT_TRUE(report.contains("fileDurationSec")) << name;
        EXPECT_TRUE(report.value("fileDurationSec").isNull()) << name;
        EXPECT_FALSE(report.value("isDurationKnown").toBool(true)) << name;
    }
    const QJsonObject stored = runCli({"probe", test_support::mediaPath("real_fragmented.mp4")});
    EXPECT_TRUE(stored.value("isDurationKnown").toBool());
    EXPECT_NEAR(stored.value("fileDurationSec").toDouble(), 8.0, 0.2);
}

}  // namespace
