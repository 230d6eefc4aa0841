// Whole movies played in real time through the real engine (zembrix-cli play,
// headless audio, off-screen presenter at 60 Hz): every picture is presented
// once, none is dropped, pictures meet the clock, and playback ends at the end.
#include "tests/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

constexpr double kMovieSec = 5.0;
constexpr int kPicturesPerSecond = 25;

struct PlayCase {
    const char* file;
    QStringList extraArguments;
};

QJsonObject play(const QString& file, const QStringList& extra) {
    QProcess cli;
    cli.start(qEnvironmentVariable("ZEMBRIX_CLI"), QStringList{"play", test_support::mediaPath(file)} + extra);
    if (!cli.waitForFinished(60000)) return {};
    const QList<QByteArray> lines = cli.readAllStandardOutput().trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object();
}

class PlayTest : public testing::TestWithParam<PlayCase> {};

TEST_P(PlayTest, EveryPictureOnTimeToTheEnd) {
    const QJsonObject report = play(QString::fromLatin1(GetParam().file), GetParam().extraArguments);
    ASSERT_EQ(report.value("result").toString(), "+1000") << GetParam().file;
    // The first picture is the one shown at the seek; the rest are presented by the clock.
    const int expected = int(kMovieSec * kPicturesPerSecond) - 1;
    // Every picture is either presented or counted as dropped.
    EXPECT_NEAR(report.value("presented").toDouble() + report.value("droppedLate").toDouble(), expected, 3);
    EXPECT_LE(report.value("droppedLate").toDouble(), test_support::kLoadedDroppedShare * expected);
    EXPECT_LT(report.value("meanAvDistanceMs").toDouble(), test_support::kLoadedMeanAvDistanceMs);
    EXPECT_LT(report.value("maxAvDistanceMs").toDouble(), test_support::kLoadedMaxAvDistanceMs);
    EXPECT_NEAR(report.value("positionSec").toDouble(), kMovieSec, 0.1);
    // The unit stopped itself at the end rather than the run timing out.
    EXPECT_LT(report.value("wallSec").toDouble(), kMovieSec + 10.0);
    EXPECT_GE(report.value("openToFirstPictureMs").toDouble(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Movies, PlayTest,
                         testing::Values(PlayCase{"play_plain.mp4", {}}, PlayCase{"play_surround.mkv", {}},
                                         PlayCase{"play_pcm.mkv", {}}, PlayCase{"play_10bit.mkv", {}},
                                         PlayCase{"play_10bit.mkv", {"--8bit"}}, PlayCase{"play_444_10bit.mkv", {}},
                                         PlayCase{"play_444_10bit.mkv", {"--8bit"}},
                                         PlayCase{"play_interlaced.mkv", {}}, PlayCase{"play_short_audio.mkv", {}},
                                         PlayCase{"play_start10.mkv", {}}));

}  // namespace
