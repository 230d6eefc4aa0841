// zembrix-cli soak FILE --ops N --seed S: a random but reproducible run of the
// transport on the real engine (headless audio, off-screen presenter). The
// operations are the user's: play and pause, the time slider, Forward,
// Backward, Skip forward, sound-track changes, the volume slider, Volume
// Up/Down, mute and re-opening the file; they go through the player's own FF
// transport (controller/ui/transport.h), so the seek protocol and the deferred
// rate restoration are the ones that ship. After every operation the run checks
// that the clock is where the operation put it, that it moves with the wall
// clock while playing and stands still while paused; at every re-open, with the
// engine idle, that no thread is left behind and that the heap and resident
// memory stay within a bound of the first idle moment. It prints the figures as
// one JSON line and exits 1 at the first failed check (the operation's number
// and the seed reproduce it), 2 for a usage error. With --controller the run
// drives the whole player instead (controller_soak.h).
#include "controller/transport_rules.h"
#include "controller/volume_rules.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/notification_center.h"
#include "tools/cli_command.h"
#include "tools/cli_numbers.h"
#include "tools/controller_soak.h"
#include "tools/offscreen_presenter.h"
#include "tools/process_figures.h"
#include "tools/soak_controller.h"
#include "tools/soak_expectations.h"

#include <QJsonObject>
#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Pause after each operation, a random share of this: a hurried user.
constexpr int kMaxPauseMs = 25;
// A play stretch lets the clock run long enough to see that it moves.
constexpr int kStretchMs = 300;
constexpr double kStretchMinProgressSec = 0.1;
// ... unless the movie ends within the stretch.
constexpr double kStretchEndZoneSec = 0.5;
// The headless output catches up to 200 ms of lag, one 512-frame pull ahead.
constexpr double kPaceSlackSec = 0.25;
// A paused clock may still see the callback that was under way.
constexpr double kPausedDriftSec = 0.05;
// The audio re-bases the clock on the landing key frame within this of a seek.
constexpr double kRebaseWindowSec = 3.0;
// Beyond the key-frame distance: the first audio block after the key frame.
constexpr double kRebaseExtraSec = 0.5;
// The clock may end this far past the duration (its last audio block).
constexpr double kEndSlackSec = 0.2;
// An idle engine's heap may exceed the first idle moment's by this (caches).
constexpr std::int64_t kHeapGrowthBoundKiB = 16 * 1024;
// Resident memory may grow by this (the allocator keeps freed pages).
constexpr std::int64_t kResidentGrowthBoundKiB = 96 * 1024;
// Threads beyond those an opened movie has: the three workers, the output's
// and the pixel thread's conversion stage.
constexpr int kPlaybackThreads = 5;
// How long a joined thread may still be listed.
constexpr std::chrono::milliseconds kThreadExitWait{500};
constexpr double kAutoPlayChance = 0.75;
constexpr float kMaxSliderVolume = 5.0f;
const char* const kAudioCodecErrorNotification = "MYOpenGLLayerAudioCodecError";

enum class Op { PlayPause, PlayStretch, Slider, Forward, Backward, SkipForward, AudioTrack, Volume, VolumeStep, Mute, Reopen };

struct OpKind {
    Op op;
    const char* name;
    int weight;  // relative frequency
};

constexpr std::array<OpKind, 11> kOpKinds{{{Op::PlayPause, "playPause", 14},
                                           {Op::PlayStretch, "playStretch", 3},
                                           {Op::Slider, "slider", 22},
                                           {Op::Forward, "forward", 10},
                                           {Op::Backward, "backward", 10},
                                           {Op::SkipForward, "skipForward", 4},
                                           {Op::AudioTrack, "audioTrack", 8},
                                           {Op::Volume, "volume", 8},
                                           {Op::VolumeStep, "volumeStep", 6},
                                           {Op::Mute, "mute", 4},
                                           {Op::Reopen, "reopen", 3}}};

struct SoakOptions {
    QString path;
    int ops = 0;
    unsigned seed = 0;
};

bool parseOptions(const QStringList& args, SoakOptions* options) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        bool ok = true;
        if (arg == QLatin1String("--ops") && i + 1 < args.size()) {
            const std::optional<qint64> ops = wholeNumberOption(arg, args[++i], 1, kMostSoakOperations);
            if (!ops) return false;
            options->ops = int(*ops);
        } else if (arg == QLatin1String("--seed") && i + 1 < args.size()) {
            options->seed = args[++i].toUInt(&ok);
            if (!ok) return false;
        } else if (!arg.startsWith(QLatin1String("--")) && options->path.isEmpty()) {
            options->path = arg;
        } else {
            return false;
        }
    }
    return !options->path.isEmpty() && options->ops > 0;
}

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

QString rangeText(const PositionRange& range) {
    return QStringLiteral("[%1, %2]").arg(range.low, 0, 'f', 3).arg(range.high, 0, 'f', 3);
}

class NoAlerts : public AlertPresenter {
public:
    int present(const AlertRequest&) override { return 0; }
};

class SoakRun {
public:
    explicit SoakRun(const SoakOptions& options);
    ~SoakRun();
    bool run();
    QJsonObject report() const;

private:
    struct Observation {
        Clock::time_point at;
        double position = 0.0;
        bool playing = false;
    };

    bool step(Op op);
    bool reopen();
    void closeMovie();
    bool checkIdle();
    bool seek(Op op);
    bool playPause();
    bool playStretch();
    bool audioTrack();
    bool volume(Op op);
    bool observe();
    bool pauseAndObserve(int milliseconds);
    bool fail(const QString& what);
    double position() { return c.transport.position(); }
    // A seek moves the clock on purpose: its own check has placed it, and the
    // pace is measured from there, with room for the audio's re-base.
    void disturbed() {
        lastDisturbance = Clock::now();
        last = {lastDisturbance, position(), engine.rate() == 1.0};
    }
    PositionRange rebased(const PositionRange& range) const {
        PositionRange wider = range.widened(keyFrameDistance + kRebaseExtraSec);
        wider.high += nearEndLeadSec(last.position, duration);
        return wider;
    }

    SoakOptions options;
    MyCAOpenGLLayer engine;
    SoakController c{engine};
    std::optional<OffscreenPresenter> presenter;
    std::mt19937 random;
    std::discrete_distribution<int> pickOp;
    double keyFrameDistance = 0.0;
    double duration = 0.0;
    QStringList audioTracks;
    int audioCodecErrors = 0;
    std::int64_t presented = 0;    // pictures presented, over every opening
    std::int64_t droppedLate = 0;
    Observation last;
    Clock::time_point lastDisturbance;
    // figures
    int opIndex = 0;
    QString currentOp;
    QString failure;
    std::array<int, kOpKinds.size()> opCounts{};
    double maxOpMs = 0.0;
    int idleThreads = -1;
    int threadLimit = 0;
    int maxThreads = 0;
    std::int64_t firstIdleHeapKiB = -1, lastIdleHeapKiB = -1;
    std::int64_t firstIdleResidentKiB = -1, lastIdleResidentKiB = -1;
    Clock::time_point started;
    double wallSec = 0.0;
};

SoakRun::SoakRun(const SoakOptions& options)
    : options(options), random(options.seed), pickOp([] {
          std::array<int, kOpKinds.size()> weights{};
          for (size_t i = 0; i < kOpKinds.size(); ++i) weights[i] = kOpKinds[i].weight;
          return std::discrete_distribution<int>(weights.begin(), weights.end());
      }()) {
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kAudioCodecErrorNotification), &engine,
                                                    [this](const Notification&) { ++audioCodecErrors; });
}

SoakRun::~SoakRun() { NotificationCenter::defaultCenter().removeObserver(this); }

bool SoakRun::run() {
    started = Clock::now();
    keyFrameDistance = longestKeyFrameDistanceSec(options.path);
    if (keyFrameDistance < 0.0) return fail(QStringLiteral("the file cannot be read"));
    presenter.emplace(engine);
    bool passed = reopen();
    for (opIndex = 1; passed && opIndex <= options.ops; ++opIndex) {
        const int kind = pickOp(random);
        currentOp = QString::fromLatin1(kOpKinds[kind].name);
        ++opCounts[kind];
        const auto before = Clock::now();
        passed = step(kOpKinds[kind].op);
        maxOpMs = std::max(maxOpMs, 1000.0 * secondsBetween(before, Clock::now()));
        if (passed) passed = pauseAndObserve(std::uniform_int_distribution<int>(0, kMaxPauseMs)(random));
    }
    currentOp = QStringLiteral("final clean-up");
    closeMovie();
    passed = passed && checkIdle();
    presenter.reset();
    wallSec = secondsBetween(started, Clock::now());
    return passed;
}

bool SoakRun::step(Op op) {
    switch (op) {
    case Op::PlayPause: return playPause();
    case Op::PlayStretch: return playStretch();
    case Op::Slider:
    case Op::Forward:
    case Op::Backward:
    case Op::SkipForward: return seek(op);
    case Op::AudioTrack: return audioTrack();
    case Op::Volume:
    case Op::VolumeStep:
    case Op::Mute: return volume(op);
    case Op::Reopen: return reopen();
    }
    return true;
}

// What loading does in FF mode: clean up, open, start, then the first tick's
// seek to the resume position and, with auto play, play.
bool SoakRun::reopen() {
    const double resume = std::uniform_real_distribution<double>(0.0, std::max(duration, 1.0))(random);
    const bool autoPlay = std::bernoulli_distribution(kAutoPlayChance)(random);
    closeMovie();
    if (!checkIdle()) return false;
    const QString result = engine.openMovieFile(options.path);
    if (!result.startsWith(QLatin1String("+1000"))) return fail(QStringLiteral("open answered ") + result);
    threadLimit = threadCount() + kPlaybackThreads;
    duration = engine.fileDurationSec();
    audioTracks = engine.tracks().value(QStringLiteral("audiotrack")).toMap().keys();
    if (!engine.setDefaultOutputAndTimersBeforeStartWithVolume(c.controls.volumeSliderValue()))
        return fail(QStringLiteral("no output unit"));
    c.controls.setTimeSliderMaxValue(duration);
    const double target = resumeTarget(duration, resume);
    {
        std::lock_guard movie(c.movieMutex);
        engine.setCurrentTimeSec(target, true);
        const PositionRange expected = positionAfterSeek(target, duration);
        if (!expected.contains(position()))
            return fail(QStringLiteral("resume to %1: position %2 outside %3").arg(target).arg(position()).arg(rangeText(expected)));
        engine.restartTimers();
        if (autoPlay) engine.setRate(1.0);
    }
    c.transport.forgetEndOfMovie();
    disturbed();
    return true;
}

// The clean-up starts the next movie's figures: count this one's first.
void SoakRun::closeMovie() {
    const PlaybackStatistics::Figures figures = engine.playbackStatistics();
    presented += figures.presented;
    droppedLate += figures.droppedLate;
    std::lock_guard movie(c.movieMutex);
    engine.cleanBeforeOpenFile();
}

// The engine is idle: every worker gone, memory back near the first idle moment.
bool SoakRun::checkIdle() {
    const int threads = idleThreads < 0 ? threadCount() : settledThreadCount(idleThreads, kThreadExitWait);
    const std::int64_t heapKiB = heapInUseBytes() / 1024;
    const std::int64_t residentNowKiB = residentKiB();
    if (idleThreads < 0) {
        idleThreads = threads;
        firstIdleHeapKiB = heapKiB;
        firstIdleResidentKiB = residentNowKiB;
    }
    lastIdleHeapKiB = heapKiB;
    lastIdleResidentKiB = residentNowKiB;
    if (threads != idleThreads)
        return fail(QStringLiteral("%1 threads with the engine idle, %2 at first").arg(threads).arg(idleThreads));
    if (heapKiB - firstIdleHeapKiB > kHeapGrowthBoundKiB)
        return fail(QStringLiteral("heap grew from %1 KiB to %2 KiB").arg(firstIdleHeapKiB).arg(heapKiB));
    if (!isHeapFromSanitizer() && residentNowKiB - firstIdleResidentKiB > kResidentGrowthBoundKiB)
        return fail(QStringLiteral("resident memory grew from %1 KiB to %2 KiB").arg(firstIdleResidentKiB).arg(residentNowKiB));
    return true;
}

// The four seeking inputs through the transport; right after the seek the
// workers are stopped and the clock stands where the seek put it.
bool SoakRun::seek(Op op) {
    const double sliderValue = std::uniform_real_distribution<double>(0.0, duration)(random);
    switch (op) {
    case Op::Slider:
        c.controls.setTimeSliderValue(sliderValue);
        c.transport.clickTimeSlider();
        break;
    case Op::Forward: c.transport.clickForwardMenu(); break;
    case Op::Backward: c.transport.clickBackwardMenu(); break;
    default: c.transport.clickSkipForwardMenu(); break;
    }
    disturbed();
    const double target = c.controls.timeSliderValue();  // the transport shows the target it sought
    const PositionRange expected = positionAfterSeek(target, duration);
    if (!expected.contains(position()))
        return fail(QStringLiteral("seek to %1: position %2 outside %3").arg(target).arg(position()).arg(rangeText(expected)));
    return true;
}

bool SoakRun::playPause() {
    const bool wasPlaying = engine.rate() == 1.0;
    const bool fromZero = !wasPlaying && shouldRestartFromZero(c.controls.timeSliderMaxValue(), position(), c.transport.hasStoppedAtEnd());
    c.transport.clickPlayPauseMenu();
    const bool playing = c.controls.playPauseButtonState() == 1;
    if (playing == wasPlaying) return fail(QStringLiteral("play/pause left the rate at %1").arg(engine.rate()));
    if (!fromZero) return true;
    disturbed();
    const PositionRange expected = rebased(positionAfterSeek(0.0, duration));
    if (!expected.contains(position()))
        return fail(QStringLiteral("play at the end: position %1 outside %2").arg(position()).arg(rangeText(expected)));
    return true;
}

// Plays for a while once every pending seek has settled, and checks that the clock moved.
bool SoakRun::playStretch() {
    while (c.hasPendingTasks()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        c.runDueTasks();
    }
    if (engine.rate() != 1.0 && !playPause()) return false;
    const bool settled = secondsBetween(lastDisturbance, Clock::now()) > kRebaseWindowSec;
    const double before = position();
    if (!pauseAndObserve(kStretchMs)) return false;
    const double moved = position() - before;
    if (settled && duration - before > kStretchEndZoneSec && moved < kStretchMinProgressSec)
        return fail(QStringLiteral("the clock moved %1 s in %2 ms of playing at %3").arg(moved).arg(kStretchMs).arg(before));
    return true;
}

// The sound list: the change rewinds 1 s and keeps the rate.
bool SoakRun::audioTrack() {
    const QString track = audioTracks.value(std::uniform_int_distribution<int>(0, int(audioTracks.size()) - 1)(random));
    const double before = position();
    const int errorsBefore = audioCodecErrors;
    engine.changeAudioTrack(track.toInt());
    disturbed();
    if (audioCodecErrors != errorsBefore) return fail(QStringLiteral("track %1 could not be decoded").arg(track));
    const PositionRange expected = rebased(positionAfterSeek(std::max(0.0, before - 1.0), duration));
    if (!expected.contains(position()))
        return fail(QStringLiteral("track %1 from %2: position %3 outside %4").arg(track).arg(before).arg(position()).arg(rangeText(expected)));
    return true;
}

bool SoakRun::volume(Op op) {
    const float sliderValue = std::uniform_real_distribution<float>(0.0f, kMaxSliderVolume)(random);
    const bool up = std::bernoulli_distribution(0.5)(random);
    float expected = 0.0f;
    if (op == Op::Volume) {
        c.controls.setVolumeSliderValue(sliderValue);
        expected = roundedVolume(sliderValue);
        c.transport.clickVolumeSlider();
    } else if (op == Op::VolumeStep) {
        expected = steppedVolume(c.controls.volumeSliderValue(), up);
        if (up) {
            c.transport.clickVolumeUpMenu();
        } else {
            c.transport.clickVolumeDownMenu();
        }
    } else {
        expected = mutedToggleVolume(c.controls.volumeSliderValue(), c.storedVolume());
        c.transport.clickMuteButton();
    }
    if (engine.volumeOfOutputUnit() != expected)
        return fail(QStringLiteral("volume %1 instead of %2").arg(engine.volumeOfOutputUnit()).arg(expected));
    return true;
}

// Lets time pass (running the restorations when due), then checks the clock's pace.
bool SoakRun::pauseAndObserve(int milliseconds) {
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        if (c.runDueTasks() > 0) disturbed();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (Clock::now() < until);
    return observe();
}

bool SoakRun::observe() {
    const Observation now{Clock::now(), position(), engine.rate() == 1.0};
    const int threads = settledThreadCount(threadLimit, kThreadExitWait);
    maxThreads = std::max(maxThreads, threads);
    if (threads > threadLimit) return fail(QStringLiteral("%1 threads, at most %2 expected").arg(threads).arg(threadLimit));
    if (!PositionRange{0.0, duration + kEndSlackSec}.contains(now.position))
        return fail(QStringLiteral("position %1 outside the movie").arg(now.position));
    const double wall = secondsBetween(last.at, now.at);
    const double moved = now.position - last.position;
    const bool settled = secondsBetween(lastDisturbance, last.at) > kRebaseWindowSec && c.transport.pendingRestorations() == 0;
    PositionRange allowed{0.0, wall + kPaceSlackSec};
    if (!settled) allowed = rebased(allowed);
    else if (!last.playing && !now.playing) allowed = {-kPausedDriftSec, kPausedDriftSec};
    const Observation previous = last;
    last = now;
    if (!allowed.contains(moved))
        return fail(QStringLiteral("the clock went from %1 to %2 in %3 s, %4 allowed")
                        .arg(previous.position).arg(now.position).arg(wall).arg(rangeText(allowed)));
    return true;
}

bool SoakRun::fail(const QString& what) {
    failure = QStringLiteral("operation %1 (%2), seed %3: %4").arg(opIndex).arg(currentOp).arg(options.seed).arg(what);
    printError(QStringLiteral("soak: ") + failure);
    return false;
}

QJsonObject SoakRun::report() const {
    QJsonObject counts;
    for (size_t i = 0; i < kOpKinds.size(); ++i) counts.insert(QString::fromLatin1(kOpKinds[i].name), opCounts[i]);
    QJsonObject report{{QStringLiteral("file"), options.path},
                       {QStringLiteral("seed"), double(options.seed)},
                       {QStringLiteral("ops"), options.ops},
                       {QStringLiteral("result"), failure.isEmpty() ? QStringLiteral("pass") : QStringLiteral("fail")},
                       {QStringLiteral("opCounts"), counts},
                       {QStringLiteral("wallSec"), wallSec},
                       {QStringLiteral("maxOpMs"), maxOpMs},
                       {QStringLiteral("keyFrameDistanceSec"), keyFrameDistance},
                       {QStringLiteral("threadsIdle"), idleThreads},
                       {QStringLiteral("threadsMax"), maxThreads},
                       {QStringLiteral("heapFirstIdleKiB"), double(firstIdleHeapKiB)},
                       {QStringLiteral("heapLastIdleKiB"), double(lastIdleHeapKiB)},
                       {QStringLiteral("residentFirstIdleKiB"), double(firstIdleResidentKiB)},
                       {QStringLiteral("residentLastIdleKiB"), double(lastIdleResidentKiB)},
                       {QStringLiteral("residentPeakKiB"), double(peakResidentKiB())},
                       {QStringLiteral("audioCodecErrors"), audioCodecErrors},
                       {QStringLiteral("presented"), double(presented)},
                       {QStringLiteral("droppedLate"), double(droppedLate)}};
    if (!failure.isEmpty()) report.insert(QStringLiteral("failure"), failure);
    return report;
}

bool isControllerMode(const QStringList& args) { return args.contains(QStringLiteral("--controller")); }

int runSoak(const QStringList& args) {
    if (isControllerMode(args)) return runControllerSoak(args);
    SoakOptions options;
    if (!parseOptions(args, &options)) {
        printError(QStringLiteral("usage: zembrix-cli soak FILE --ops N --seed S"));
        return kCliUsage;
    }
    qputenv("ZEMBRIX_AUDIO", "headless");
    Alerts::install(std::make_shared<NoAlerts>());
    SoakRun run(options);
    const bool passed = run.run();
    printJsonLine(run.report());
    return passed ? kCliSuccess : kCliFailure;
}

// The controller mode builds the player's widgets.
const CliCommandRegistration registration({QStringLiteral("soak"),
                                           QStringLiteral("soak FILE --ops N --seed S | soak --controller DIR_OR_FILES... --ops N --seed S"),
                                           runSoak, isControllerMode});

}  // namespace
