// `zembrix-cli probe` as a script runs it: one JSON object, the exit status.
#include "tests/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// What one run left behind. When standard output is not a JSON object, json is an empty object, so
// later lookups yield default values.
struct ProbeRun {
    int exitCode = -1;
    QJsonObject json;
    QString errors;
};

ProbeRun probe(const QStringList& args) {
    QProcess process;
    process.start(qEnvironmentVariable("ZEMBRIX_CLI"), QStringList{"probe"} + args);
    // No event loop runs here: this call collects the child's output and exit status, for up to 60
    // seconds, so the reads below must come after it.
    process.waitForFinished(60000);
    ProbeRun run;
    run.exitCode = process.exitCode();
    run.json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(CliProbe, PlayableMovie) {
    const ProbeRun run = probe({test_support::mediaPath("engine_plain.mp4")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.json.value("result").toString(), QLatin1String("+1000"));
    const QJsonObject video = run.json.value("tracks").toObject().value("videotrack").toObject();
    EXPECT_EQ(video.value("codecname").toString(), QLatin1String("H264"));
    EXPECT_EQ(video.value("width").toInt(), 160);
    EXPECT_EQ(run.json.value("pixelFormatMode").toInt(), 42010);
    EXPECT_FALSE(run.json.value("isUglyKeyframe").toBool());
    EXPECT_NEAR(run.json.value("fileDurationSec").toDouble(), 3.0, 0.1);
    EXPECT_DOUBLE_EQ(run.json.value("durationSecOfMovieFile").toDouble(),
                     run.json.value("fileDurationSec").toDouble());
    EXPECT_TRUE(run.errors.isEmpty()) << qPrintable(run.errors);
}

TEST(CliProbe, OtherPixelFormatWarnsAndStillOpens) {
    const ProbeRun run = probe({test_support::mediaPath("engine_422.mp4")});
    EXPECT_EQ(run.exitCode, 0);
    // This medium gives mode 0 and a warning, yet the status stays 0; the warning goes to standard
    // error, which leaves standard output parseable as JSON.
    EXPECT_EQ(run.json.value("pixelFormatMode").toInt(), 0);
    EXPECT_TRUE(run.errors.contains("warning: NOPXFMT")) << qPrintable(run.errors);
    EXPECT_TRUE(run.errors.contains("YUV422P"));
}

TEST(CliProbe, FailureAndUsage) {
    const ProbeRun missing = probe({"/nonexistent/movie.mkv"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.json.value("result").toString().startsWith("-2000: "));
    // A failed open still prints the object. A missing key would read as 0.0, so -100.0 also
    // proves that the duration was written.
    EXPECT_EQ(missing.json.value("durationSecOfMovieFile").toDouble(), -100.0);
    // No path at all ends with status 2, distinct from status 1 for a movie that cannot be opened.
    EXPECT_EQ(probe({}).exitCode, 2);
}

}  // namespace
