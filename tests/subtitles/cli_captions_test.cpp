// zembrix-cli captions on a generated movie with a two-class SAMI file beside it.
#include "caption_test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

// Both classes share the two start times. The Korean cues carry the styling that the JSON test
// looks for: a coloured run, an italic run and a ruby.
const QByteArray kSami =
    "<SAMI><BODY>\n"
    "<SYNC Start=500><P Class=KRCC><font color=red>\xEB\xB9\xA8\xEA\xB0\x95</font> <i>\xEA\xB8\xB0\xEC\x9A\xB8\xEC\x9E\x84</i>\n"
    "<SYNC Start=500><P Class=ENCC>Red <i>slant</i>\n"
    "<SYNC Start=1500><P Class=KRCC><ruby>\xE6\xBC\xA2<rt>\xED\x95\x9C</rt></ruby>\n"
    "<SYNC Start=1500><P Class=ENCC>&nbsp;\n"
    "</BODY></SAMI>\n";

struct CliRun {
    int exitCode = -1;
    QByteArray out;
};

// Runs the program named by ZEMBRIX_CLI with the captions command and waits up to 60 seconds. Only
// standard output is kept, so error output does not appear in the failure messages.
CliRun runCli(const QStringList& args) {
    QProcess process;
    process.start(qEnvironmentVariable("ZEMBRIX_CLI"), QStringList{QStringLiteral("captions")} + args);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput()};
}

class CliCaptionsTest : public ::testing::Test {
protected:
    // The fixture is made anew for each test, so each has its own folder. The caption file takes
    // the movie's base name, because the tests pass only the movie path and expect its captions to
    // be found.
    void SetUp() override {
        movie_ = dir_.path() + QStringLiteral("/demo.mp4");
        ASSERT_TRUE(QFile::copy(test_support::mediaPath(QStringLiteral("captions_demo.mp4")), movie_));
        caption_test::writeFile(dir_.path(), QStringLiteral("demo.smi"), kSami);
    }
    QTemporaryDir dir_;
    QString movie_;
};

TEST_F(CliCaptionsTest, JsonShowsBothClassesWithTheirStyling) {
    const CliRun run = runCli({movie_, QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    const QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    // ENCC is expected first although KRCC comes first in the file, so the indexes below do not
    // follow file order.
    ASSERT_EQ(entries.size(), 2);
    const QJsonObject english = entries.at(0).toObject();
    const QJsonObject korean = entries.at(1).toObject();
    EXPECT_EQ(english.value(QStringLiteral("lang")).toString(), QStringLiteral("ENCC"));
    EXPECT_EQ(korean.value(QStringLiteral("lang")).toString(), QStringLiteral("KRCC"));
    EXPECT_EQ(korean.value(QStringLiteral("label")).toString(), QStringLiteral("SMI, Korean"));

    const QJsonArray koreanCaptions = korean.value(QStringLiteral("captions")).toArray();
    ASSERT_EQ(koreanCaptions.size(), 3);  // the blank key, 500, 1500 in time order
    EXPECT_EQ(koreanCaptions.at(0).toObject().value(QStringLiteral("key")).toString(), QStringLiteral("-900000000"));
    const QJsonObject first = koreanCaptions.at(1).toObject();
    EXPECT_EQ(first.value(QStringLiteral("text")).toString(), QString::fromUtf8("\xEB\xB9\xA8\xEA\xB0\x95 \xEA\xB8\xB0\xEC\x9A\xB8\xEC\x9E\x84"));
    const QJsonObject red = first.value(QStringLiteral("colors")).toArray().at(0).toObject();
    EXPECT_EQ(red.value(QStringLiteral("rgb")).toString(), QStringLiteral("#ff0000"));
    // The length counts characters, not bytes: these two take six bytes in the file.
    EXPECT_EQ(red.value(QStringLiteral("length")).toInt(), 2);
    // First and last index, both included: two red characters and a blank fill 0 to 2, so the
    // three slanted ones are 3 to 5.
    EXPECT_EQ(first.value(QStringLiteral("italics")).toArray(), (QJsonArray{3, 5}));
    const QJsonObject ruby = koreanCaptions.at(2).toObject();
    EXPECT_EQ(ruby.value(QStringLiteral("text")).toString(), QString::fromUtf8("\xED\x95\x9C\n\xE6\xBC\xA2"));
    // The line of the ruby text counted from one, then the first and last column of its base
    // counted from zero.
    EXPECT_EQ(ruby.value(QStringLiteral("ruby")).toArray(), (QJsonArray{1, 0, 0}));
    EXPECT_EQ(english.value(QStringLiteral("captions")).toArray().at(1).toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("Red slant"));
}

TEST_F(CliCaptionsTest, DumpOfOneCaptionFileAndUsageErrors) {
    // Given a caption file instead of a movie, the program prints a text dump that names the
    // classes.
    const CliRun dump = runCli({dir_.path() + QStringLiteral("/demo.smi")});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_TRUE(dump.out.contains("[lang: ENCC][tccount: 3][stcount: 3]")) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains("[lang: KRCC]"));
    // Exit code 2 stands for wrong arguments; the 1 below is for a well-formed call whose file
    // does not exist.
    EXPECT_EQ(runCli({}).exitCode, 2);
    EXPECT_EQ(runCli({movie_, QStringLiteral("--encoding"), QStringLiteral("2")}).exitCode, 2);  // a separator
    EXPECT_EQ(runCli({dir_.path() + QStringLiteral("/none.mkv")}).exitCode, 1);
}

}  // namespace
