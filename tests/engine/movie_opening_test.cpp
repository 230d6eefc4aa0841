// Opening generated movies: result codes, the track description, the pixel
// format modes with their alert, and the duration probe.
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/localized.h"
#include "tests/engine/engine_test_peer.h"
#include "tests/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using test_support::mediaPath;

// Opens small generated movies through openMovieFile and checks what the engine then reports: the
// result string, the tracks map, the pixel format mode and the duration. State that the engine
// does not publish, such as stream indexes, workers and open contexts, is read through
// EngineTestPeer. The engine keeps its state between opens, so several tests open one file after
// another without a clean-up to show that nothing of the earlier movie shows through.
// cleanBeforeOpenFile is the way back to idle, after a failed open too. The duration probe is
// static and needs no engine.
QVariantMap audioTrack(const MyCAOpenGLLayer& engine, const QString& key) {
    return engine.tracks().value(QStringLiteral("audiotrack")).toMap().value(key).toMap();
}

// The video fields sit directly under their key, while audio tracks are keyed once more by stream
// index. With no movie open this is an empty map, whose fields read as 0 or an empty string.
QVariantMap videoTrack(const MyCAOpenGLLayer& engine) {
    return engine.tracks().value(QStringLiteral("videotrack")).toMap();
}

// Gives each test a new engine and a ScriptedAlerts presenter, whose shown list tells which alerts
// were raised. The presenter is installed for the whole process, so the one that install returns
// is kept and put back in TearDown; otherwise later tests would go on using this one.
class MovieOpening : public ::testing::Test {
protected:
    void SetUp() override { previous = Alerts::install(alerts); }
    void TearDown() override { Alerts::install(previous); }

    std::shared_ptr<ScriptedAlerts> alerts = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previous;
    MyCAOpenGLLayer engine;
    // Declared after engine because members are built in order and the peer is constructed on it.
    EngineTestPeer peer{engine};
};

TEST_F(MovieOpening, PlainMovieIsDescribed) {
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_plain.mp4")), QLatin1String("+1000"));
    const QVariantMap video = videoTrack(engine);
    EXPECT_EQ(video.value("idx").toInt(), 0);
    EXPECT_EQ(video.value("codecname").toString(), QLatin1String("H264"));
    EXPECT_EQ(video.value("width").toInt(), 160);
    EXPECT_EQ(video.value("height").toInt(), 120);
    EXPECT_GE(video.value("sourceHeight").toInt(), 120);
    EXPECT_EQ(video.value("pixelformat").toString(), QLatin1String("YUV420P"));
    EXPECT_DOUBLE_EQ(video.value("fps").toDouble(), 25.0);
    EXPECT_DOUBLE_EQ(video.value("tbr").toDouble(), 25.0);
    const QVariantMap audio = audioTrack(engine, "1");
    EXPECT_EQ(audio.value("idx").toInt(), 1);
    EXPECT_EQ(audio.value("codecname").toString(), QLatin1String("AAC"));
    EXPECT_EQ(audio.value("channel").toString(), localized("MONO"));
    EXPECT_EQ(audio.value("sampleformat").toString(), QLatin1String("FLTP"));
    EXPECT_EQ(audio.value("samplerate").toInt(), 48000);
    EXPECT_EQ(audio.value("language").toString(), QLatin1String("und"));
    EXPECT_GE(audio.value("starttimesec").toDouble(), 0.0);
    EXPECT_EQ(engine.pixelFormatMode(), kPixelFormatMode420_8);
    // The tolerance leaves room for streams that end on whole frames: an AAC frame of 1024 samples
    // at 48000 Hz lasts about 21 ms.
    EXPECT_NEAR(engine.fileDurationSec(), 3.0, 0.1);
    // FLTP holds each sample as a 32-bit float in a plane per channel, hence 4 bytes.
    EXPECT_EQ(peer.audioBytesPerChannel(), 4);
    EXPECT_FALSE(engine.isMacSupportH264Acc());
    EXPECT_TRUE(alerts->shown.empty());
}

TEST_F(MovieOpening, SubtitleStreamBeforeTheVideoIsSkippedAndNotListed) {
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_sub_first.mkv")), QLatin1String("+1000"));
    // The subtitle has index 0, so the video is 1 and the sound 2. Indexes and map keys are the
    // container's stream numbers, not a count within one kind of track.
    EXPECT_EQ(peer.videoStreamIdx(), 1);
    EXPECT_EQ(videoTrack(engine).value("idx").toInt(), 1);
    const QVariantMap audio = engine.tracks().value("audiotrack").toMap();
    EXPECT_EQ(audio.keys(), QStringList{"2"});
}

TEST_F(MovieOpening, EveryAudioStreamIsListedAndTheFirstIsCurrent) {
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_three_audio.mkv")), QLatin1String("+1000"));
    // QMap sorts its keys as text, which for single digits is also the order of the streams.
    EXPECT_EQ(engine.tracks().value("audiotrack").toMap().keys(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(peer.audioStreamIdx(), 1);
    EXPECT_EQ(audioTrack(engine, "1").value("language").toString(), QLatin1String("eng"));
    EXPECT_EQ(audioTrack(engine, "2").value("language").toString(), QLatin1String("kor"));
    EXPECT_EQ(audioTrack(engine, "3").value("language").toString(), QLatin1String("und"));
    EXPECT_EQ(audioTrack(engine, "2").value("codecname").toString(), QLatin1String("AC3"));
    EXPECT_EQ(audioTrack(engine, "2").value("samplerate").toInt(), 44100);
    EXPECT_EQ(audioTrack(engine, "3").value("codecname").toString(), QLatin1String("PCM_S16LE"));
    EXPECT_EQ(audioTrack(engine, "3").value("sampleformat").toString(), QLatin1String("S16"));
}

TEST_F(MovieOpening, SurroundAndQuadLabels) {
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_surround_side.mkv")), QLatin1String("+1000"));
    EXPECT_EQ(audioTrack(engine, "1").value("channel").toString(), "5.1 " + localized("CHANNELS"));
    EXPECT_FALSE(peer.isQuad());
    // Opened straight over the surround movie, so the flag has to change from false to true
    // without a clean-up in between.
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_quad.mkv")), QLatin1String("+1000"));
    EXPECT_EQ(audioTrack(engine, "1").value("channel").toString(), "4.0 " + localized("CHANNELS"));
    EXPECT_TRUE(peer.isQuad());
    engine.cleanBeforeOpenFile();
    EXPECT_FALSE(peer.isQuad());
}

// The quad flag is the playing track's, not the last track's of the file.
TEST_F(MovieOpening, QuadFlagFollowsTheTrackThatPlays) {
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_quad_then_surround.mkv")), QLatin1String("+1000"));
    EXPECT_EQ(peer.audioStreamIdx(), 1);
    EXPECT_TRUE(peer.isQuad());
    // The same two layouts in reverse order. A flag left by the last track listed would be false
    // for the first file and true for this one, so both checks would fail.
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_surround_then_quad.mkv")), QLatin1String("+1000"));
    EXPECT_FALSE(peer.isQuad());
}

TEST_F(MovieOpening, PixelFormatModes) {
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_10bit_420.mp4")), QLatin1String("+1000"));
    EXPECT_EQ(engine.pixelFormatMode(), kPixelFormatMode420_10);
    EXPECT_EQ(videoTrack(engine).value("pixelformat").toString(), QLatin1String("YUV420P 10-bit"));
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_10bit_444.mp4")), QLatin1String("+1000"));
    EXPECT_EQ(engine.pixelFormatMode(), kPixelFormatMode444_10);
    EXPECT_EQ(videoTrack(engine).value("pixelformat").toString(), QLatin1String("YUV444P 10-bit"));
    // Both 10-bit formats have a mode of their own, so neither open has anything to warn about.
    EXPECT_TRUE(alerts->shown.empty());
}

TEST_F(MovieOpening, OtherPixelFormatOpensAfterOneAlert) {
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_422.mp4")), QLatin1String("+1000"));
    EXPECT_EQ(engine.pixelFormatMode(), kPixelFormatModeOther);
    // An ASSERT, because the lines below read element 0. The open itself still succeeded: the
    // alert informs and does not refuse the file.
    ASSERT_EQ(alerts->shown.size(), 1u);
    EXPECT_EQ(alerts->shown[0].title, localized("NOPXFMT"));
    EXPECT_EQ(alerts->shown[0].text, QLatin1String("YUV422P"));
}

TEST_F(MovieOpening, FailuresGiveTheirCodes) {
    QTemporaryDir scratch;
    const QString text = scratch.filePath("notes.mkv");
    const QString empty = scratch.filePath("empty.mp4");
    ASSERT_TRUE(test_support::writeFile(text, "These are not the frames you are looking for.\n"));
    ASSERT_TRUE(test_support::writeFile(empty, QByteArray()));
    // The whole string is compared. -2000 is followed by the error text for the failed open, and
    // -2009 by the channel count found, while -2002, for a file without video, stands alone.
    const std::pair<QString, const char*> cases[] = {
        {mediaPath("engine_audio_only.m4a"), "-2002"},
        {text, "-2000: Invalid data found when processing input."},
        {empty, "-2000: Invalid data found when processing input."},
        {scratch.filePath("missing.mp4"), "-2000: No such file or directory."},
        {mediaPath("engine_ten_channels.mkv"), "-2009: 10 audio channels (at most 8)."},
    };
    // One engine takes all the cases without a clean-up, so a failed open must not spoil the next.
    // The tracks stay empty even for the ten-channel file, whose container does open.
    for (const auto& [path, result] : cases) {
        EXPECT_EQ(engine.openMovieFile(path), QLatin1String(result)) << qPrintable(path);
        EXPECT_TRUE(engine.tracks().isEmpty());
    }
}

// A video without sound opens: it plays on the clock of a silent output.
TEST_F(MovieOpening, AVideoWithoutSoundOpensWithNoSoundTrack) {
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_silent.mp4")), QLatin1String("+1000"));
    EXPECT_FALSE(engine.hasSound());
    EXPECT_TRUE(engine.tracks().value("audiotrack").toMap().isEmpty());
    EXPECT_FALSE(engine.tracks().value("videotrack").toMap().isEmpty());
    EXPECT_DOUBLE_EQ(peer.clockSampleRate(), kSilentOutputRate);
    EXPECT_NEAR(engine.fileDurationSec(), 3.0, 0.1);
    EXPECT_GT(MyCAOpenGLLayer::durationSecOfMovieFile(mediaPath("engine_silent.mp4")), 0.0);
}

TEST_F(MovieOpening, FailedOpenKeepsWhatItOpenedUntilTheCleanUp) {
    // The first five characters are the code itself, "-2009", without the explanation after it.
    EXPECT_EQ(engine.openMovieFile(mediaPath("engine_ten_channels.mkv")).left(5), QLatin1String("-2009"));
    EXPECT_TRUE(peer.hasFormatContext());
    engine.cleanBeforeOpenFile();
    EXPECT_FALSE(peer.hasFormatContext());
    EXPECT_EQ(peer.videoStreamIdx(), -1);
}

TEST_F(MovieOpening, CleanUpReturnsToIdle) {
    ASSERT_EQ(engine.openMovieFile(mediaPath("engine_plain.mp4")), QLatin1String("+1000"));
    // Starts the workers, so that the clean-up has threads to stop as well as contexts to close.
    engine.restartTimers();
    EXPECT_TRUE(peer.hasWorkers());
    engine.cleanBeforeOpenFile();
    EXPECT_FALSE(peer.hasWorkers());
    EXPECT_FALSE(peer.hasFormatContext());
    EXPECT_FALSE(peer.hasCodecContexts());
    EXPECT_TRUE(engine.tracks().isEmpty());
    EXPECT_EQ(engine.fileDurationSec(), 0.0);
    EXPECT_FALSE(engine.isAlsoHaveMovie());
    // Idle does not mean all zero: the resized and audio-seeking flags are set and the
    // screen-change count is 1. Code that runs after a clean-up meets these values.
    EXPECT_TRUE(engine.isResized());
    EXPECT_EQ(engine.countAfterChangeScreen(), 1);
    EXPECT_EQ(engine.flagMessPTS(), kFlagMessPTSUnprobed);
    EXPECT_TRUE(peer.isSeekingAudio());
    engine.cleanBeforeOpenFile();  // harmless on an idle engine
}

// The probe answers -100.0 for a file it cannot open, one without video or one with too many
// channels, matching the opens that fail above. No real duration is negative, and as a fixed value
// it can be compared exactly.
TEST(DurationProbe, PlayableFilesOnly) {
    QTemporaryDir scratch;
    EXPECT_NEAR(MyCAOpenGLLayer::durationSecOfMovieFile(mediaPath("engine_plain.mp4")), 3.0, 0.1);
    EXPECT_GT(MyCAOpenGLLayer::durationSecOfMovieFile(mediaPath("engine_three_audio.mkv")), 0.0);
    EXPECT_EQ(MyCAOpenGLLayer::durationSecOfMovieFile(mediaPath("engine_audio_only.m4a")), -100.0);
    EXPECT_NEAR(MyCAOpenGLLayer::durationSecOfMovieFile(mediaPath("engine_silent.mp4")), 3.0, 0.1);  // plays, silent
    EXPECT_EQ(MyCAOpenGLLayer::durationSecOfMovieFile(mediaPath("engine_ten_channels.mkv")), -100.0);
    EXPECT_EQ(MyCAOpenGLLayer::durationSecOfMovieFile(scratch.filePath("missing.mkv")), -100.0);
}

// Good and broken files one after another: every open and clean-up leaves
// nothing behind (run under LeakSanitizer in the sanitizer build).
TEST_F(MovieOpening, ManyOpensInARow) {
    QTemporaryDir scratch;
    const QString text = scratch.filePath("notes.mkv");
    ASSERT_TRUE(test_support::writeFile(text, "not a movie\n"));
    // The flag says whether the open must succeed. Broken files stand between good ones, so an
    // open also follows a failed one that was not cleaned up.
    const std::pair<QString, bool> files[] = {{mediaPath("engine_plain.mp4"), true},
                                              {text, false},
                                              {mediaPath("engine_silent.mp4"), true},
                                              {mediaPath("engine_quad.mkv"), true},
                                              {mediaPath("engine_audio_only.m4a"), false}};
    // Gives 0 when the variable is unset or not a number, so those cases and negative values fall
    // back to 40 rounds, eight for each file.
    const int asked = qEnvironmentVariableIntValue("ZEMBRIX_ENGINE_OPEN_ROUNDS");
    const int rounds = asked > 0 ? asked : 40;
    for (int round = 0; round < rounds; ++round) {
        const auto& [path, playable] = files[round % std::size(files)];
        ASSERT_EQ(engine.openMovieFile(path) == QLatin1String("+1000"), playable) << round;
        // With five files, each one falls on even and odd rounds in turn: the first on 0, 5, 10
        // and so on. Each playable movie is thus replaced both with workers running and without,
        // and the next open has to cope with either.
        if (playable && round % 2 == 0) engine.restartTimers();
    }
    // Nothing inside the loop cleans up, so the last file opened is still held here, even if its
    // open failed.
    engine.cleanBeforeOpenFile();
    EXPECT_FALSE(peer.hasWorkers());
    EXPECT_FALSE(peer.hasFormatContext());
}

}  // namespace
