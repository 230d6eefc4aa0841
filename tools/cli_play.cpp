// zembrix-cli play FILE [--seconds S] [--seek T] [--paused P] [--8bit]: plays a movie
// through the real engine in real time, with the headless audio output and an
// off-screen presenter that asks the engine's draw question 60 times a second,
// then prints the engine's figures as one JSON line. --paused then holds the
// movie paused P seconds and reports the CPU seconds the process used meanwhile
// ("pausedCpuSec"): what a paused player costs. Exit 0 when the movie played,
// 1 when it could not be opened or started or no picture of it was shown, 2
// for a usage error. --8bit
// plays 10-bit sources as 8-bit pictures (is10bitMode NO). "hardwareDecoding"
// tells whether the hardware H.264 decoder took the movie.
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "tools/cli_command.h"
#include "tools/cli_numbers.h"
#include "tools/offscreen_presenter.h"

#include <QJsonObject>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kEndPollInterval = std::chrono::milliseconds(20);
// The output unit stops itself at the end of the movie; it counts as the end
// once it has stayed stopped this long (it also stops briefly while the
// first audio is buffered).
constexpr auto kStoppedUnitMeansEnd = std::chrono::milliseconds(1500);
constexpr float kFullVolume = 1.0f;
// The longest --seconds or --seek taken (about 115 days): beyond any movie, and
// far from where the engine's microsecond arithmetic would overflow.
constexpr double kLongestSeconds = 1e7;

struct PlayOptions {
    QString path;
    double seconds = -1.0;  // until the end
    double seek = 0.0;
    double paused = 0.0;
    bool is10bitMode = true;
};

bool parseOptions(const QStringList& args, PlayOptions* options) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if ((arg == QLatin1String("--seconds") || arg == QLatin1String("--seek") || arg == QLatin1String("--paused")) &&
            i + 1 < args.size()) {
            const std::optional<double> value = numberOption(arg, args[++i], 0.0, kLongestSeconds);
            if (!value) return false;
            if (arg == QLatin1String("--seconds")) options->seconds = *value;
            else if (arg == QLatin1String("--seek")) options->seek = *value;
            else options->paused = *value;
        } else if (arg == QLatin1String("--8bit")) {
            options->is10bitMode = false;
        } else if (!arg.startsWith(QLatin1String("--")) && options->path.isEmpty()) {
            options->path = arg;
        } else {
            return false;
        }
    }
    return !options->path.isEmpty();
}

double cpuSecondsUsed() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The CPU seconds the whole process uses while it sleeps `seconds` with the movie paused.
double cpuSecondsWhilePaused(double seconds) {
    const double before = cpuSecondsUsed();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return cpuSecondsUsed() - before;
}

// Waits until the wanted seconds have been played or the movie has ended.
void waitForEnd(MyCAOpenGLLayer& engine, double seconds) {
    const auto started = Clock::now();
    auto stoppedSince = Clock::time_point::max();
    for (;;) {
        std::this_thread::sleep_for(kEndPollInterval);
        const auto now = Clock::now();
        if (seconds >= 0.0 && now - started >= std::chrono::duration<double>(seconds)) return;
        if (engine.isRunningOutputUnit()) {
            stoppedSince = Clock::time_point::max();
        } else {
            stoppedSince = std::min(stoppedSince, now);
            if (now - stoppedSince >= kStoppedUnitMeansEnd) return;
        }
    }
}

QJsonObject figuresJson(const PlaybackStatistics::Figures& f) {
    return {
        {QStringLiteral("presented"), double(f.presented)},
        {QStringLiteral("droppedLate"), double(f.droppedLate)},
        {QStringLiteral("meanAvDistanceMs"), f.meanDistanceSec * 1000.0},
        {QStringLiteral("maxAvDistanceMs"), f.maxDistanceSec * 1000.0},
        {QStringLiteral("silentCallbacksWhileAudioDue"), double(f.silentCallbacksWhileAudioDue)},
        {QStringLiteral("openToFirstPictureMs"), f.openToFirstPictureMs},
    };
}

class WarningLineAlerts : public AlertPresenter {
public:
    int present(const AlertRequest& request) override {
        printError(QStringLiteral("warning: %1 (%2)").arg(request.title, request.text));
        return 0;
    }
};

int runPlay(const QStringList& args) {
    PlayOptions options;
    if (!parseOptions(args, &options)) {
        printError(QStringLiteral("usage: zembrix-cli play FILE [--seconds S] [--seek T] [--paused P] [--8bit]"));
        return kCliUsage;
    }
    qputenv("ZEMBRIX_AUDIO", "headless");
    Alerts::install(std::make_shared<WarningLineAlerts>());
    MyCAOpenGLLayer engine;
    engine.setIs10bitMode(options.is10bitMode);
    const QString result = engine.openMovieFile(options.path);
    QJsonObject report{{QStringLiteral("file"), options.path},
                       {QStringLiteral("result"), result.left(5)},
                       {QStringLiteral("hardwareDecoding"), engine.isMacSupportH264Acc()}};
    if (!result.startsWith(QLatin1String("+1000")) || !engine.setDefaultOutputAndTimersBeforeStartWithVolume(kFullVolume)) {
        printJsonLine(report);
        return kCliFailure;
    }
    const auto started = Clock::now();
    {
        OffscreenPresenter presenter(engine);
        engine.setCurrentTimeSec(options.seek, true);
        engine.restartTimers();
        engine.setRate(1.0);
        waitForEnd(engine, options.seconds);
        report.insert(QStringLiteral("positionSec"), engine.currentTimeSec() - engine.startTimeSec());
        engine.setRate(0.0);
        if (options.paused > 0.0) report.insert(QStringLiteral("pausedCpuSec"), cpuSecondsWhilePaused(options.paused));
    }
    report.insert(QStringLiteral("wallSec"), std::chrono::duration<double>(Clock::now() - started).count());
    const PlaybackStatistics::Figures played = engine.playbackStatistics();
    const QJsonObject figures = figuresJson(played);
    for (auto it = figures.begin(); it != figures.end(); ++it) report.insert(it.key(), it.value());
    engine.cleanBeforeQuit();
    report.insert(QStringLiteral("cpuSec"), cpuSecondsUsed());
    printJsonLine(report);
    // A movie that opened but showed nothing did not play, whatever its sound did.
    const bool wasAnyPictureShown = played.openToFirstPictureMs >= 0.0;
    if (!wasAnyPictureShown) printError(QStringLiteral("no picture of %1 was shown").arg(options.path));
    return wasAnyPictureShown ? kCliSuccess : kCliFailure;
}

const CliCommandRegistration registration({QStringLiteral("play"), QStringLiteral("play FILE [--seconds S] [--seek T] [--paused P] [--8bit]"),
                                           runPlay});

}  // namespace
