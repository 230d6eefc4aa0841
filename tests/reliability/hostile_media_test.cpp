// Hostile media through the engine's real paths: the open (result codes and
// alerts), the duration probe the playlist uses, and a second of playback with
// the headless output and an off-screen presenter. Every case must end with
// one of the documented results, within its bound, with no thread left behind;
// a file that opens must show the pictures FFmpeg itself decodes from it.
// Derived files (truncated, garbage, empty) are cut from generated media at
// test time; the rest are made by FFmpeg (see CMakeLists.txt).
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "tests/reliability/corpus_support.h"
#include "tests/test_support.h"
#include "tools/offscreen_presenter.h"
#include "tools/process_figures.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using reliability::randomBytes;
using reliability::readFile;

// Longest a case may take: open, probe, one second of playback, clean-up, with
// room for a sanitizer build on a loaded machine.
constexpr auto kCaseBound = 120s;
constexpr auto kPlayTime = 1s;
// How long a joined thread may still be listed.
constexpr auto kThreadExitWait = 500ms;
// The clock may have run past the duration by its last audio block.
constexpr double kEndSlackSec = 0.5;
// Bytes of a container's start kept before the garbage.
constexpr qsizetype kHeaderBytes = 4096;
// The idle process may keep this much more heap after the corpus (caches).
constexpr long kHeapGrowthBoundKiB = 8 * 1024;
constexpr double kUnplayable = -100.0;
// A file with at least this many decodable pictures (half a second at 25 per
// second) has some presented by the clock within the second played.
constexpr int kPicturesForPresentation = 12;
// Pictures refused for their size are refused before they are decoded: the
// process stays far below the gigabytes one 16000 x 16000 stream took.
constexpr long kRefusedPicturePeakKiB = 1024 * 1024;

const bool registered = (reliability::registerCorpus("media", kHeapGrowthBoundKiB), true);

QByteArray medium(const char* name) { return readFile(test_support::mediaPath(QString::fromLatin1(name))); }

std::function<QByteArray()> truncated(const char* name, double fraction) {
    return [=] {
        const QByteArray whole = medium(name);
        return whole.left(qsizetype(double(whole.size()) * fraction));
    };
}

std::function<QByteArray()> headerThenGarbage(const char* name) {
    return [=] { return medium(name).left(kHeaderBytes) + randomBytes(256 * 1024, 7); };
}

std::function<QByteArray()> concatenated(const char* first, const char* second) {
    return [=] { return medium(first) + medium(second); };
}

std::function<QByteArray()> random(qsizetype size, unsigned seed) {
    return [=] { return randomBytes(size, seed); };
}

// The raw picture's Matroska PixelWidth (0xB0) and PixelHeight (0xBA), one-byte
// values 160 and 120, set to 0: a video track that declares no picture size.
std::function<QByteArray()> withoutPictureSize(const char* name) {
    return [=] {
        QByteArray bytes = medium(name);
        for (const QByteArray& element : {QByteArray("\xB0\x81\xA0"), QByteArray("\xBA\x81\x78")}) {
            const qsizetype at = bytes.indexOf(element);
            if (at >= 0) bytes[at + 2] = 0;
        }
        return bytes;
    };
}

std::function<QByteArray()> generated(const char* name) {
    return [=] { return medium(name); };
}

// A damaged stream may leave its pixel format unknown, which the open reports.
constexpr int kAnyAlerts = -1;

struct MediaCase {
    const char* file;                    // name in the scratch folder; the extension matters
    std::function<QByteArray()> bytes;   // what the file holds
    QStringList codes;                   // acceptable result codes (first five characters)
    int alerts = 0;                      // "NOPXFMT" alerts the open shows, or kAnyAlerts
};

void PrintTo(const MediaCase& c, std::ostream* out) { *out << c.file; }

// The case's file name as a test name (letters, digits and "_" only), so that
// a case can be picked by name.
std::string caseName(const char* file) {
    std::string name(file);
    std::replace_if(name.begin(), name.end(), [](unsigned char ch) { return !std::isalnum(ch); }, '_');
    return name;
}

bool isPlayable(const QString& code) { return code == QLatin1String("+1000"); }

const QStringList kOpens{"+1000"};
const QStringList kNotAContainer{"-2000"};
// Cut short or damaged: FFmpeg may still find enough to open, or refuse at any step.
const QStringList kAnyDocumented{"+1000", "-2000", "-2001", "-2002", "-2003", "-2004", "-2005", "-2006", "-2007", "-2008", "-2009"};

class HostileMedia : public testing::TestWithParam<MediaCase> {
protected:
    void SetUp() override { previous = Alerts::install(alerts); }
    void TearDown() override { Alerts::install(previous); }

    // A second of playback from the start, through the calls the controller makes.
    void playOneSecond(MyCAOpenGLLayer& engine, double duration) {
        ASSERT_TRUE(engine.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f));
        engine.setCurrentTimeSec(0.0, true);
        engine.restartTimers();
        engine.setRate(1.0);
        std::this_thread::sleep_for(kPlayTime);
        const double position = engine.currentTimeSec() - engine.startTimeSec();
        EXPECT_GE(position, -kEndSlackSec);
        if (duration > 0.0) {
            EXPECT_LE(position, duration + kEndSlackSec);
        }
        engine.setRate(0.0);
    }

    // What FFmpeg decodes from the file, the engine shows: its first picture
    // at the opening seek, and more by the clock when there are enough.
    void expectPicturesShown(const MyCAOpenGLLayer& engine, const QString& path, const char* file) {
        const int decodable = test_support::videoPicturesFFmpegDecodes(path);
        const PlaybackStatistics::Figures figures = engine.playbackStatistics();
        if (decodable > 0) {
            EXPECT_GE(figures.openToFirstPictureMs, 0.0) << file << ": none of its " << decodable << " pictures shown";
        }
        if (decodable >= kPicturesForPresentation) {
            EXPECT_GT(figures.presented, 0) << file << ": " << decodable << " pictures, none presented";
        }
    }

    std::shared_ptr<ScriptedAlerts> alerts = std::make_shared<ScriptedAlerts>();
    std::shared_ptr<AlertPresenter> previous;
};

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_P(HostileMedia, OpensProbesAndPlaysWithinTheDocumentedResults) {
    const MediaCase& c = GetParam();
    const QString path = reliability::scratchPath(QString::fromLatin1(c.file));
    ASSERT_TRUE(test_support::writeFile(path, c.bytes()));
    const int idleThreads = threadCount();
    {
        reliability::CaseBound bound(QString::fromLatin1(c.file), kCaseBound);
        MyCAOpenGLLayer engine;
        OffscreenPresenter presenter(engine);
        const QString result = engine.openMovieFile(path);
        const QString code = result.left(5);
        EXPECT_TRUE(c.codes.contains(code)) << c.file << " answered " << result.toStdString();
        if (c.alerts != kAnyAlerts) {
            EXPECT_EQ(int(alerts->shown.size()), c.alerts) << c.file;
        }
        const double duration = MyCAOpenGLLayer::durationSecOfMovieFile(path);
        if (isPlayable(code)) {
            EXPECT_GE(duration, 0.0) << c.file << ": a playable file with a duration of " << duration;
            EXPECT_GE(engine.fileDurationSec(), 0.0) << c.file;
            playOneSecond(engine, engine.fileDurationSec());
            expectPicturesShown(engine, path, c.file);
        } else if (code == QLatin1String("-2010")) {
            EXPECT_TRUE(result.contains(QLatin1String(" x "))) << "the refusal names the size: " << result.toStdString();
            EXPECT_LT(peakResidentKiB(), kRefusedPicturePeakKiB) << c.file;
        } else if (code != QLatin1String("-2004") && code != QLatin1String("-2006")) {
            // The probe refuses what the open refuses (it does not open the video decoder).
            EXPECT_EQ(duration, kUnplayable) << c.file << " answered " << result.toStdString();
        }
        engine.cleanBeforeOpenFile();
    }
    EXPECT_EQ(settledThreadCount(idleThreads, kThreadExitWait), idleThreads) << c.file << ": a thread was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, HostileMedia,
    testing::Values(
        // The index of an MP4 written by FFmpeg sits at its end: a cut loses it
        // (all but the last percent of it may survive).
        MediaCase{"cut_1.mp4", truncated("rel_base.mp4", 0.01), kNotAContainer},
        MediaCase{"cut_50.mp4", truncated("rel_base.mp4", 0.50), kNotAContainer},
        MediaCase{"cut_99.mp4", truncated("rel_base.mp4", 0.99), kAnyDocumented, kAnyAlerts},
        MediaCase{"cut_1_faststart.mp4", truncated("rel_faststart.mp4", 0.01), kAnyDocumented, kAnyAlerts},
        MediaCase{"cut_50_faststart.mp4", truncated("rel_faststart.mp4", 0.50), kOpens, kAnyAlerts},
        MediaCase{"cut_99_faststart.mp4", truncated("rel_faststart.mp4", 0.99), kOpens, kAnyAlerts},
        MediaCase{"cut_1.mkv", truncated("rel_base.mkv", 0.01), kAnyDocumented, kAnyAlerts},
        MediaCase{"cut_50.mkv", truncated("rel_base.mkv", 0.50), kOpens, kAnyAlerts},
        MediaCase{"cut_99.mkv", truncated("rel_base.mkv", 0.99), kOpens, kAnyAlerts},
        MediaCase{"random.mp4", random(300 * 1024, 1), kNotAContainer},
        MediaCase{"random.mkv", random(300 * 1024, 2), kNotAContainer},
        MediaCase{"random.avi", random(300 * 1024, 3), kNotAContainer},
        MediaCase{"random.ts", random(300 * 1024, 4), kNotAContainer},
        MediaCase{"random.wmv", random(300 * 1024, 5), kNotAContainer},
        MediaCase{"header_garbage.mkv", headerThenGarbage("rel_base.mkv"), kAnyDocumented, kAnyAlerts},
        MediaCase{"header_garbage.mp4", headerThenGarbage("rel_faststart.mp4"), kAnyDocumented, kAnyAlerts},
        MediaCase{"header_garbage.ts", headerThenGarbage("rel_ts_zero.ts"), kAnyDocumented, kAnyAlerts},
        MediaCase{"empty.mp4", [] { return QByteArray(); }, kNotAContainer},
        MediaCase{"empty.mkv", [] { return QByteArray(); }, kNotAContainer},
        MediaCase{"zero_size.mkv", withoutPictureSize("rel_raw_frame.mkv"), kAnyDocumented, 0},
        MediaCase{"negative_times.mkv", generated("rel_negative_times.mkv"), kOpens, 1},  // undecodable pictures
        MediaCase{"times_back.ts", concatenated("rel_ts_ten_hours.ts", "rel_ts_zero.ts"), kOpens},
        MediaCase{"times_ten_hours_on.ts", concatenated("rel_ts_zero.ts", "rel_ts_ten_hours.ts"), kOpens},
        MediaCase{"starts_at_ten_hours.ts", generated("rel_ts_ten_hours.ts"), kOpens},
        MediaCase{"eight_channels.mkv", generated("rel_eight_channels.mkv"), kOpens},
        MediaCase{"sixteen_channels.mkv", generated("rel_sixteen_channels.mkv"), {"-2009"}},
        MediaCase{"one_pixel.mkv", generated("rel_one_pixel.mkv"), kOpens, 1},
        MediaCase{"big_picture.mkv", generated("rel_big_picture.mkv"), kOpens},
        MediaCase{"huge_picture.mkv", generated("rel_huge_picture.mkv"), kOpens},
        MediaCase{"huge_picture_16000.mkv", generated("rel_huge_picture_16000.mkv"), {"-2010"}}),
    [](const testing::TestParamInfo<MediaCase>& info) { return caseName(info.param.file); });

}  // namespace
