// zembrix-cli play through the hardware path (ZEMBRIX_HWDEC=test): the
// engine's figures for a 10 s movie with B-frames, with sound time stamps and
// with none, and the software path when no hardware decoder is to be had;
// the report says which path played.
#include "tests/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

constexpr double kMovieSec = 10.0;
constexpr int kPictures = 250;

QJsonObject play(const QString& file, const QByteArray& backEnd) {
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZEMBRIX_HWDEC"), QString::fromLatin1(backEnd));
    cli.setProcessEnvironment(environment);
    cli.start(qEnvironmentVariable("ZEMBRIX_CLI"), QStringList{"play", test_support::mediaPath(file)});
    if (!cli.waitForFinished(60000)) return {};
    const QList<QByteArray> lines = cli.readAllStandardOutput().trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object();
}

struct CliCase {
    const char* file;
    const char* backEnd;
    bool hardware;
};

class HardwareCliPlayTest : public testing::TestWithParam<CliCase> {};

TEST_P(HardwareCliPlayTest, FiguresOfAWholeMovie) {
    const QJsonObject report = play(QString::fromLatin1(GetParam().file), GetParam().backEnd);
    ASSERT_EQ(report.value("result").toString(), "+1000");
    EXPECT_EQ(report.value("hardwareDecoding").toBool(!GetParam().hardware), GetParam().hardware);
    // The hardware path shows the seek's picture again at its time; the software
    // path has consumed it (the picture the seek showed is not counted).
    EXPECT_NEAR(report.value("presented").toDouble() + report.value("droppedLate").toDouble(),
                GetParam().hardware ? kPictures : kPictures - 1, 3);
    EXPECT_LE(report.value("droppedLate").toDouble(), test_support::kLoadedDroppedShare * kPictures);
    EXPECT_LT(report.value("meanAvDistanceMs").toDouble(), test_support::kLoadedMeanAvDistanceMs);
    EXPECT_LT(report.value("maxAvDistanceMs").toDouble(), test_support::kLoadedMaxAvDistanceMs);
    EXPECT_NEAR(report.value("positionSec").toDouble(), kMovieSec, 0.1);
    EXPECT_EQ(report.value("silentCallbacksWhileAudioDue").toDouble(), 0);
    EXPECT_GE(report.value("openToFirstPictureMs").toDouble(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Movies, HardwareCliPlayTest,
                         testing::Values(CliCase{"hw_bframes.mp4", "test", true},
                                         CliCase{"hw_bframes_no_pts.avi", "test", true},
                                         CliCase{"hw_bframes.mp4", "none", false}));

}  // namespace
