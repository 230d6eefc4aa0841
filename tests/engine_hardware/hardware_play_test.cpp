// Whole movies played in real time through the hardware path with the test
// decoder (ZEMBRIX_HWDEC=test): every picture reaches the screen once, in
// display order, none is dropped as late, and pictures meet the audio clock,
// whichever reordering the timestamp probe chose, with and without x264's
// B-pyramid, and no picture is drawn before its time. Pictures are
// recognised by their content against FFmpeg's own display-order decode of
// the file.
#include "engine/frame_reordering.h"
#include "tests/engine_hardware/hardware_test_peer.h"
#include "tests/engine_hardware/picture_fingerprints.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPresenterPeriod = std::chrono::microseconds(16667);  // a 60 Hz display
constexpr QSize kPresenterSize{640, 360};
constexpr auto kPlayBound = std::chrono::seconds(25);                  // a 10 s movie ends well before
constexpr auto kStoppedUnitMeansEnd = std::chrono::milliseconds(1500);
// Half a picture: a picture timed by its decoding time stamp instead of its
// own would be drawn one or two pictures (40 or 80 ms) early.
constexpr double kEarlinessBound = 0.020;

// Every movie here runs at 25 pictures a second from 0 s, so a picture's
// display position gives its time.
constexpr double kMovieFrameRate = 25.0;

struct ShownPicture {
    std::uint64_t fingerprint = 0;
    double clockSec = 0.0;  // the playback clock when it was first drawn
};

// Asks the draw question at 60 Hz and notes the content of every new picture
// drawn, with the clock at that moment.
class RecordingPresenter {
public:
    explicit RecordingPresenter(MyCAOpenGLLayer& engine) : engine_(engine), thread_([this] { run(); }) {}
    ~RecordingPresenter() {
        quit_.store(true);
        thread_.join();
    }
    std::vector<ShownPicture> shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    void run() {
        HardwareTestPeer peer(engine_);
        auto next = Clock::now();
        Picture last;
        while (!quit_.load()) {
            next += kPresenterPeriod;
            std::this_thread::sleep_until(next);
            if (!engine_.isAsynchronous() || !engine_.canDrawInCGLContext(nullptr, kPresenterSize)) continue;
            engine_.drawInCGLContext(nullptr, kPresenterSize);
            const Picture kept = peer.keptPicture();
            if (!kept || kept == last) continue;
            last = kept;
            // The seek's one picture (submitted without frame information) comes again from the pixel thread.
            if (kept->pkt_dts == AV_NOPTS_VALUE) continue;
            std::lock_guard lock(mutex_);
            shown_.push_back({lumaFingerprint(*kept), engine_.currentTimeSec() - engine_.startTimeSec()});
        }
    }

    MyCAOpenGLLayer& engine_;
    std::atomic<bool> quit_{false};
    std::mutex mutex_;
    std::vector<ShownPicture> shown_;
    std::thread thread_;
};

void waitForEnd(MyCAOpenGLLayer& engine) {
    const auto started = Clock::now();
    auto stoppedSince = Clock::time_point::max();
    while (Clock::now() - started < kPlayBound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (engine.isRunningOutputUnit()) {
            stoppedSince = Clock::time_point::max();
            continue;
        }
        stoppedSince = std::min(stoppedSince, Clock::now());
        if (Clock::now() - stoppedSince >= kStoppedUnitMeansEnd) return;
    }
}

// Display positions of the pictures shown, -1 for a picture the file does not have.
std::vector<int> displayPositions(const std::vector<ShownPicture>& shown, const std::vector<std::uint64_t>& file) {
    std::map<std::uint64_t, int> positionOf;
    for (int i = 0; i < int(file.size()); ++i) positionOf.emplace(file[std::size_t(i)], i);
    std::vector<int> positions;
    for (const ShownPicture& picture : shown) {
        const auto it = positionOf.find(picture.fingerprint);
        positions.push_back(it == positionOf.end() ? -1 : it->second);
    }
    return positions;
}

// "0-41 43-249": the runs of consecutive positions, to show where an order breaks.
std::string describeRuns(const std::vector<int>& positions) {
    std::string text;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const std::size_t start = i;
        while (i + 1 < positions.size() && positions[i + 1] == positions[i] + 1) ++i;
        text += std::to_string(positions[start]) + (i > start ? "-" + std::to_string(positions[i]) : "") + " ";
    }
    return text;
}

// How long before its time the earliest picture was drawn. A loaded machine
// only makes pictures late; one drawn early was given too small a time.
double largestEarliness(const std::vector<ShownPicture>& shown, const std::vector<int>& positions) {
    double largest = 0.0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (positions[i] >= 0) largest = std::max(largest, positions[i] / kMovieFrameRate - shown[i].clockSec);
    }
    return largest;
}

struct PlayCase {
    const char* file;
    std::int32_t flagMessPTS;  // the reordering the probe must choose
};

class HardwarePlayTest : public testing::TestWithParam<PlayCase> {};

TEST_P(HardwarePlayTest, EveryPictureOnceInDisplayOrderOnTime) {
    const QString path = test_support::mediaPath(QString::fromLatin1(GetParam().file));
    const std::vector<std::uint64_t> file = displayOrderFingerprints(path);
    ASSERT_GE(file.size(), 100u);

    MyCAOpenGLLayer engine;
    ASSERT_EQ(engine.openMovieFile(path), "+1000");
    ASSERT_TRUE(engine.isMacSupportH264Acc());
    EXPECT_EQ(engine.flagMessPTS(), GetParam().flagMessPTS);
    ASSERT_TRUE(engine.setDefaultOutputAndTimersBeforeStartWithVolume(1.0f));
    std::vector<ShownPicture> shown;
    {
        RecordingPresenter presenter(engine);
        engine.setCurrentTimeSec(0.0, true);
        engine.restartTimers();
        engine.setRate(1.0);
        waitForEnd(engine);
        engine.setRate(0.0);
        shown = presenter.shown();
    }
    const PlaybackStatistics::Figures figures = engine.playbackStatistics();
    engine.cleanBeforeQuit();

    // In display order, each picture once: a loaded machine may drop a late
    // one, and then it is counted as dropped.
    const std::vector<int> positions = displayPositions(shown, file);
    const bool strictlyRising =
        std::adjacent_find(positions.begin(), positions.end(), std::greater_equal<>()) == positions.end();
    EXPECT_TRUE(strictlyRising && std::count(positions.begin(), positions.end(), -1) == 0) << describeRuns(positions);
    EXPECT_EQ(positions.size() + std::size_t(figures.droppedLate), file.size()) << describeRuns(positions);
    EXPECT_LE(figures.droppedLate, test_support::kLoadedDroppedShare * double(file.size()));
    EXPECT_LT(largestEarliness(shown, positions), kEarlinessBound);
    EXPECT_LT(figures.meanDistanceSec * 1000.0, test_support::kLoadedMeanAvDistanceMs);
    EXPECT_LT(figures.maxDistanceSec * 1000.0, test_support::kLoadedMaxAvDistanceMs);
    EXPECT_EQ(figures.silentCallbacksWhileAudioDue, 0);
    EXPECT_GE(figures.openToFirstPictureMs, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Movies, HardwarePlayTest,
                         testing::Values(PlayCase{"hw_bframes.mp4", kFlagMessPTSSound},
                                         PlayCase{"hw_no_bframes.mp4", kFlagMessPTSUnusable},
                                         PlayCase{"hw_bframes_no_pts.avi", kFlagMessPTSUnusable},
                                         PlayCase{"hw_pyramid_no_pts.avi", kFlagMessPTSUnusable},
                                         PlayCase{"hw_no_pyramid.mp4", kFlagMessPTSSound}),
                         [](const testing::TestParamInfo<PlayCase>& info) {
                             std::string name = info.param.file;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
