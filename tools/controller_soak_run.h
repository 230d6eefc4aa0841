// One soak run of the controller (controller_soak.h): the operations in
// controller_soak_run.cpp, the checks after each in controller_soak_checks.cpp.
//
// Thread: main only; the controller's run loop turns inside the run.
#pragma once

#include "tools/controller_soak.h"
#include "tools/movie_identity.h"

#include <QHash>
#include <QJsonObject>
#include <QUrl>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <random>

class AlertPresenter;
class AppController;
class OffscreenPresenter;
class SoakAlerts;
struct AlertRequest;

class ControllerSoak {
public:
    enum class Op {
        PlayPause, PlayStretch, Slider, Forward, Backward, SkipForward, Swipe, Volume, SoundTrack,
        Next, Previous, PlaylistRow, DecodingMode, CaptionReload, TextEncoding, Checkpoint
    };
    struct OpKind {
        Op op;
        const char* name;
        int weight;  // relative frequency
    };
    static constexpr std::size_t kOpKindCount = 16;

    explicit ControllerSoak(const ControllerSoakOptions& options);
    ~ControllerSoak();
    bool run();
    QJsonObject report() const;

private:
    using Clock = std::chrono::steady_clock;
    // How long a stopped worker may still be listed.
    static constexpr int kThreadExitWaitMs = 1000;

    // ---- operations (controller_soak_run.cpp) ----
    bool openPlaylist();
    bool warmUp();
    bool step(Op op);
    bool playPause();
    bool playStretch();
    bool seek(Op op);
    bool volume();
    bool soundTrack();
    bool nextOrPrevious(bool next);
    bool playlistRow();
    bool decodingMode();
    bool captions(Op op);
    bool checkpoint();
    bool quit();
    void shutDown();

    // ---- checks (controller_soak_checks.cpp) ----
    enum class Loaded { Nothing, FF, Native };
    bool isFFMode() const;
    bool isNativeTakingEntry() const;  // native mode with a container it plays
    Loaded loaded() const;
    bool isSettled() const;
    bool settle();
    bool checkState();
    bool checkEntry();
    bool checkMachinery();
    bool checkTimersAndCaptions();
    bool checkAlerts();
    bool isContainerAlert(const AlertRequest& alert) const;  // native mode refused a container
    bool checkIdle();
    bool identify(const QUrl& url);
    double keyFrameDistanceOf(const QUrl& url);  // longest, in seconds; read once a file
    double position() const;
    double duration() const;
    bool isPlaying() const;
    QUrl currentEntry() const;
    int currentIndex() const;
    void disturbed() { lastDisturbance = Clock::now(); }
    bool fail(const QString& what);

    // ---- the run loop ----
    void runEventsFor(int milliseconds);
    bool runEventsUntil(const std::function<bool()>& condition, int limitMs);

    ControllerSoakOptions options;
    std::mt19937 random;
    std::discrete_distribution<int> pickOp;
    std::shared_ptr<SoakAlerts> alerts;
    std::shared_ptr<AlertPresenter> previousAlerts;
    std::size_t checkedAlerts = 0;  // alerts->shown up to here are checked
    std::unique_ptr<AppController> c;
    std::unique_ptr<OffscreenPresenter> presenter;
    QList<QUrl> playlist;  // the entries as the opening request made them
    QHash<QString, MovieIdentity> identities;      // by path
    QHash<QString, int> captionCounts;             // by path and text encoding: entries at the first load
    QHash<QString, double> keyFrameDistances;      // by path
    Clock::time_point lastDisturbance;
    // figures
    int opIndex = 0;
    QString currentOp;
    QString failure;
    std::array<int, kOpKindCount> opCounts{};
    double maxOpMs = 0.0;
    double maxSettleMs = 0.0;
    int loadsWaitedFor = 0;
    int modeSwitches = 0;
    int expectedAlerts = 0;
    int checkpoints = 0;
    int idleUnnamedThreads = -1;
    int maxUnnamedThreads = 0;  // while loaded: the workers the census sees
    int maxThreads = 0;
    std::int64_t baselineHeapKiB = -1, lastIdleHeapKiB = -1;
    std::int64_t baselineResidentKiB = -1, lastIdleResidentKiB = -1;
    QList<std::int64_t> idleHeapSeriesKiB, idleResidentSeriesKiB;  // every moment with nothing loaded
    Clock::time_point started;
    double wallSec = 0.0;
};
