// Files cut short (an interrupted download or copy): the first tenth of a
// ten-second movie, in an MP4 whose index sits at its start (so it still lists
// all ten seconds) and in Matroska (whose index at the end is lost). The engine
// plays the pictures that are there, as many as FFmpeg itself decodes, and the
// playback ends where the data ends, long before the stated duration.
#include "tests/test_support.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr double kStatedDurationSec = 10.0;
constexpr double kKeptFraction = 0.1;
constexpr int kProcessTimeoutMs = 60000;
// The first picture is the one shown at the opening seek, not presented by the clock.
constexpr int kPicturesShownBeforeTheClock = 1;
// Pictures a 60 Hz presenter may miss at the start and the end on a busy machine.
constexpr int kPictureSlack = 3;
// Past the last picture the output waits this long before it counts as stopped.
constexpr double kEndWaitSec = 4.0;

struct CliRun {
    int exitCode = -1;
    QJsonObject report;
};

CliRun runCli(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    CliRun run;
    if (!process.waitForFinished(kProcessTimeoutMs)) return run;
    run.exitCode = process.exitCode();
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    run.report = QJsonDocument::fromJson(lines.last()).object();
    return run;
}

class PartialFile : public testing::TestWithParam<const char*> {
protected:
    QString cutShort(const QString& medium) {
        QFile whole(test_support::mediaPath(medium));
        EXPECT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        const QString path = scratch.filePath(QStringLiteral("cut_") + medium);
        EXPECT_TRUE(test_support::writeFile(path, bytes.left(qsizetype(double(bytes.size()) * kKeptFraction))));
        return path;
    }

    QTemporaryDir scratch;
};

TEST_P(PartialFile, PlaysThePicturesThatAreThereAndEndsWhereTheDataEnds) {
    const QString path = cutShort(QString::fromLatin1(GetParam()));
    const int decodable = test_support::videoPicturesFFmpegDecodes(path);
    ASSERT_GT(decodable, 10) << "the cut keeps about a second of pictures";

    const CliRun run = runCli(qEnvironmentVariable("ZEMBRIX_CLI"), {"play", path});
    ASSERT_EQ(run.report.value("result").toString(), "+1000") << GetParam();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NEAR(run.report.value("presented").toDouble(), decodable - kPicturesShownBeforeTheClock, kPictureSlack);
    EXPECT_EQ(run.report.value("droppedLate").toDouble(), 0);
    // The clock stops with the last sample there is, a second or so in.
    const double position = run.report.value("positionSec").toDouble();
    EXPECT_GT(position, 0.5);
    EXPECT_LT(position, kStatedDurationSec * kKeptFraction * 2.0);
    EXPECT_LT(run.report.value("wallSec").toDouble(), position + kEndWaitSec);
}

INSTANTIATE_TEST_SUITE_P(Containers, PartialFile, testing::Values("partial_source_faststart.mp4", "partial_source.mkv"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "Mp4IndexFirst" : "Matroska");
                         });

}  // namespace
