// The operations of the controller soak. Each goes through the controller's
// own members, the ones its menus, buttons and lists call; an operation that
// states where it leaves the player (a seek's clock, the entry after Next, the
// mode after a switch) checks that at once, the rest is checked after it by
// checkState (controller_soak_checks.cpp).
#include "tools/controller_soak_run.h"

#include "app/settings.h"
#include "app/ui/app_controller.h"
#include "controller/transport_rules.h"
#include "controller/ui/inspector.h"
#include "controller/ui/transport.h"
#include "controller/volume_rules.h"
#include "engine/my_caopengl_layer.h"
#include "playlist/playlist_model.h"
#include "playlist/reopen_playlists.h"
#include "tools/cli_command.h"
#include "tools/offscreen_presenter.h"
#include "tools/process_figures.h"
#include "tools/soak_alerts.h"
#include "tools/soak_expectations.h"
#include "tools/thread_census.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <QTimer>
#include <cmath>

namespace {

using Op = ControllerSoak::Op;

// Pause after each operation, a random share of this: a hurried user.
constexpr int kMaxPauseMs = 30;
// How long Play or Pause may take to reach the native player.
constexpr int kPlayToggleLimitMs = 3000;
// A play stretch: long enough for the clock to be seen moving after the audio
// has started again.
constexpr int kStretchMinMs = 1000;
constexpr int kStretchMaxMs = 1500;
constexpr int kStretchSampleMs = 50;
constexpr double kStretchMinProgressSec = 0.2;
// ... unless it reaches the end of the movie, where the clock stops.
constexpr double kStretchEndZoneSec = 1.5;
// After a mode switch the clock of the other player may be re-based on a key
// frame as far from the resume position as the file's key frames are apart
// (at least this), either way, as after any seek once the workers run; and it
// may run this far beyond the time the switch took.
constexpr double kModeSwitchKeyFrameSec = 2.0;
constexpr double kModeSwitchSlackSec = 0.5;
// The longest swipe, in seconds either way.
constexpr double kMaxSwipeSec = 30.0;
// Two volumes are the same when they differ by less than this (floats).
constexpr float kVolumeTolerance = 1e-4f;
// Between the controller's quit and its destruction: the last posted work runs.
constexpr int kQuitSettleMs = 100;
// The off-screen presenter's draw thread, counted at the moments with nothing loaded.
constexpr int kPresenterThreads = 1;
// Alerts answer from their own generator: seeded apart from the operations.
constexpr unsigned kAlertSeedOffset = 7919;

constexpr std::array<ControllerSoak::OpKind, ControllerSoak::kOpKindCount> kOpKinds{{
    {Op::PlayPause, "playPause", 12},
    {Op::PlayStretch, "playStretch", 5},
    {Op::Slider, "slider", 12},
    {Op::Forward, "forward", 5},
    {Op::Backward, "backward", 5},
    {Op::SkipForward, "skipForward", 3},
    {Op::Swipe, "swipe", 4},
    {Op::Volume, "volume", 4},
    {Op::SoundTrack, "soundTrack", 4},
    {Op::Next, "next", 8},
    {Op::Previous, "previous", 8},
    {Op::PlaylistRow, "playlistRow", 5},
    {Op::DecodingMode, "decodingMode", 6},
    {Op::CaptionReload, "captionReload", 7},
    {Op::TextEncoding, "textEncoding", 2},
    {Op::Checkpoint, "checkpoint", 4},
}};

std::discrete_distribution<int> opDistribution() {
    std::array<int, kOpKinds.size()> weights{};
    for (std::size_t i = 0; i < kOpKinds.size(); ++i) weights[i] = kOpKinds[i].weight;
    return std::discrete_distribution<int>(weights.begin(), weights.end());
}

QJsonArray jsonArray(const QList<std::int64_t>& values) {
    QJsonArray array;
    for (std::int64_t value : values) array.append(double(value));
    return array;
}

double millisecondsSince(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

ControllerSoak::ControllerSoak(const ControllerSoakOptions& options)
    : options(options), random(options.seed), pickOp(opDistribution()),
      alerts(std::make_shared<SoakAlerts>(options.seed + kAlertSeedOffset)) {
    previousAlerts = Alerts::install(alerts);
}

ControllerSoak::~ControllerSoak() {
    shutDown();
    Alerts::install(previousAlerts);
}

bool ControllerSoak::run() {
    started = Clock::now();
    c = std::make_unique<AppController>();
    c->awakeFromNib();
    presenter = std::make_unique<OffscreenPresenter>(*c->myGLLayer);
    currentOp = QStringLiteral("opening request");
    bool passed = openPlaylist() && warmUp();
    for (opIndex = 1; passed && opIndex <= options.ops; ++opIndex) {
        const int kind = pickOp(random);
        currentOp = QString::fromLatin1(kOpKinds[std::size_t(kind)].name);
        ++opCounts[std::size_t(kind)];
        const auto before = Clock::now();
        passed = step(kOpKinds[std::size_t(kind)].op);
        if (passed) {
            runEventsFor(std::uniform_int_distribution<int>(0, kMaxPauseMs)(random));
            passed = settle() && checkState();
        }
        maxOpMs = std::max(maxOpMs, millisecondsSince(before));
    }
    if (passed) {
        currentOp = QStringLiteral("last checkpoint");
        passed = checkpoint();
    }
    currentOp = QStringLiteral("quit");
    passed = quit() && passed;
    wallSec = millisecondsSince(started) / 1000.0;
    return passed;
}

// The request as the open panel makes it; the playlist it builds is what every
// later operation must keep.
bool ControllerSoak::openPlaylist() {
    QList<QUrl> urls;
    for (const QString& path : std::as_const(options.paths))
        urls.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    c->finallyOpenFilesFolders(urls);
    playlist = c->playlistModel()->plist1.playList();
    if (playlist.isEmpty()) return fail(QStringLiteral("the opening request made no playlist"));
    for (const QUrl& url : std::as_const(playlist))
        if (!identify(url)) return false;
    return settle() && checkState();
}

// Both modes once, then the moment with nothing loaded that later ones are
// measured against: the libraries behind each mode have loaded by then.
bool ControllerSoak::warmUp() {
    currentOp = QStringLiteral("warm-up");
    return decodingMode() && decodingMode() && checkpoint();
}

bool ControllerSoak::step(Op op) {
    switch (op) {
    case Op::PlayPause: return playPause();
    case Op::PlayStretch: return playStretch();
    case Op::Slider:
    case Op::Forward:
    case Op::Backward:
    case Op::SkipForward:
    case Op::Swipe: return seek(op);
    case Op::Volume: return volume();
    case Op::SoundTrack: return soundTrack();
    case Op::Next: return nextOrPrevious(true);
    case Op::Previous: return nextOrPrevious(false);
    case Op::PlaylistRow: return playlistRow();
    case Op::DecodingMode: return decodingMode();
    case Op::CaptionReload:
    case Op::TextEncoding: return captions(op);
    case Op::Checkpoint: return checkpoint();
    }
    return true;
}

// With nothing loaded Play re-opens the entry (the settle after the step waits
// for it); otherwise the movie's state turns.
bool ControllerSoak::playPause() {
    const bool check = loaded() != Loaded::Nothing;
    const bool before = isPlaying();
    c->clickPlayPauseMenu();
    if (!check) return true;
    if (!runEventsUntil([&] { return isPlaying() != before; }, kPlayToggleLimitMs))
        return fail(QStringLiteral("play/pause left the movie %1").arg(before ? "playing" : "paused"));
    return true;
}

// Plays for a while once the seeks have settled, and checks that the clock
// moves. Its forward steps are added up: a re-base on a key frame after a
// seek may set it back once.
bool ControllerSoak::playStretch() {
    if (loaded() == Loaded::Nothing) return true;
    runEventsUntil([&] { return c->transport().pendingRestorations() == 0; }, kPlayToggleLimitMs);
    if (!isPlaying()) {
        c->clickPlayPauseMenu();
        if (!runEventsUntil([&] { return isPlaying(); }, kPlayToggleLimitMs))
            return fail(QStringLiteral("play did not start"));
    }
    const QUrl entry = currentEntry();
    const auto until = Clock::now() + std::chrono::milliseconds(
                                          std::uniform_int_distribution<int>(kStretchMinMs, kStretchMaxMs)(random));
    double previous = position();
    double progress = 0.0;
    bool reachedEnd = false;
    while (Clock::now() < until) {
        runEventsFor(kStretchSampleMs);
        // The movie ended: it paused, or the next entry came.
        if (currentEntry() != entry || loaded() == Loaded::Nothing || !isPlaying()) return true;
        const double now = position();
        progress += std::max(0.0, now - previous);
        previous = now;
        reachedEnd = reachedEnd || duration() - now < kStretchEndZoneSec;
    }
    if (!reachedEnd && progress < kStretchMinProgressSec)
        return fail(QStringLiteral("the clock moved %1 s in a stretch of playing, at %2 of %3 s")
                        .arg(progress).arg(previous).arg(duration()));
    return true;
}

// The five seeking inputs. In FF mode the seek is synchronous: right after it
// the workers are stopped and the clock stands where the seek put it.
bool ControllerSoak::seek(Op op) {
    const double length = std::max(duration(), 0.0);
    switch (op) {
    case Op::Slider:
        c->setTimeSliderValue(std::uniform_real_distribution<double>(0.0, length)(random));
        c->clickTimeSlider();
        break;
    case Op::Forward: c->clickForwardMenu(); break;
    case Op::Backward: c->clickBackwardMenu(); break;
    case Op::SkipForward: c->clickSkipForwardMenu(); break;
    default: c->seekStepBy(std::uniform_real_distribution<double>(-kMaxSwipeSec, kMaxSwipeSec)(random)); break;
    }
    disturbed();
    if (loaded() != Loaded::FF) return true;
    const double target = c->timeSliderValue();  // the transport shows the target it sought
    const PositionRange expected = positionAfterSeek(target, length);
    const double now = c->finalCurrentTimeSecForFF();
    if (!expected.contains(now))
        return fail(QStringLiteral("seek to %1: position %2 outside [%3, %4]")
                        .arg(target).arg(now).arg(expected.low).arg(expected.high));
    return true;
}

// The slider, Volume Up and Down, and mute; the engine plays at what the slider shows.
bool ControllerSoak::volume() {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
        c->setVolumeSliderValue(std::uniform_real_distribution<float>(kMinimumVolume, kMaximumVolume)(random));
        c->clickVolumeSlider();
        break;
    case 1: c->clickVolumeUpMenu(); break;
    case 2: c->clickVolumeDownMenu(); break;
    default: c->clickMuteButton(); break;
    }
    if (loaded() != Loaded::FF) return true;
    const float shown = c->volumeSliderValue();
    const float playing = c->myGLLayer->volumeOfOutputUnit();
    if (std::abs(shown - playing) > kVolumeTolerance)
        return fail(QStringLiteral("the engine plays at volume %1, the slider shows %2").arg(playing).arg(shown));
    return true;
}

// A row of the inspector's sound list, as a click on it.
bool ControllerSoak::soundTrack() {
    QButtonGroup* soundButtons = c->inspector().soundButtons();
    if (!soundButtons) return true;
    const QList<QAbstractButton*> rows = soundButtons->buttons();
    if (rows.size() < 2) return true;
    rows.at(std::uniform_int_distribution<int>(0, int(rows.size()) - 1)(random))->click();
    disturbed();
    return true;
}

bool ControllerSoak::nextOrPrevious(bool next) {
    const int before = currentIndex();
    const int last = int(playlist.size()) - 1;
    if (next) c->clickNextFileButton();
    else c->clickPrevFileButton();
    disturbed();
    if (!settle()) return false;
    const int expected = next ? std::min(before + 1, last) : std::max(before - 1, 0);
    if (currentIndex() != expected)
        return fail(QStringLiteral("%1 from entry %2 went to entry %3, not %4")
                        .arg(next ? "Next" : "Previous").arg(before).arg(currentIndex()).arg(expected));
    return true;
}

// A double click on a row of the file list: another row loads, the playing
// row only loses the selection.
bool ControllerSoak::playlistRow() {
    const int before = currentIndex();
    const int row = std::uniform_int_distribution<int>(0, int(playlist.size()) - 1)(random);
    c->selectPlaylistRowAlone(row);
    c->doubleClickedAtTableView();
    disturbed();
    if (!settle()) return false;
    if (currentIndex() != row)
        return fail(QStringLiteral("a double click on row %1 (entry %2 playing) left entry %3")
                        .arg(row).arg(before).arg(currentIndex()));
    return true;
}

// The menu item. The entry is re-opened in the other mode; native mode may
// refuse its container with an alert whose "FFmpeg" switches back.
bool ControllerSoak::decodingMode() {
    const int before = currentDecodingMode();
    const QUrl entry = currentEntry();
    const std::size_t alertsBefore = alerts->shown.size();
    const auto begun = Clock::now();
    // The re-open resumes a little before where the movie was, once it had started.
    const bool resumes = loaded() != Loaded::Nothing && c->isAutoPlayed;
    const double resumeFrom = resumes ? position() : 0.0;
    const double resumeDuration = duration();
    const double resume = resumes ? resumeTarget(resumeDuration, resumeTimeAfterReopen(resumeFrom)) : 0.0;
    c->clickChangeDecoding(nullptr);
    ++modeSwitches;
    disturbed();
    if (!settle()) return false;
    int expected = before == kFFDecodingMode ? kNativeDecodingMode : kFFDecodingMode;
    for (std::size_t i = alertsBefore; i < alerts->shown.size(); ++i)
        if (isContainerAlert(alerts->shown[i]) && alerts->answers[i] == 0) expected = kFFDecodingMode;
    if (currentDecodingMode() != expected)
        return fail(QStringLiteral("the mode switch from %1 left mode %2").arg(before).arg(currentDecodingMode()));
    if (currentEntry() != entry)
        return fail(QStringLiteral("the mode switch left %1 for %2").arg(entry.fileName(), currentEntry().fileName()));
    if (resumes && loaded() != Loaded::Nothing) {
        // Where a seek to the resume position lands, re-based on a key frame,
        // then played on for as long as the switch took.
        const double keyFrames = std::max(kModeSwitchKeyFrameSec, keyFrameDistanceOf(entry));
        const PositionRange landing = positionAfterSeek(resume, duration()).widened(keyFrames);
        const PositionRange allowed{landing.low, landing.high + millisecondsSince(begun) / 1000.0 + kModeSwitchSlackSec};
        if (!allowed.contains(position()))
            return fail(QStringLiteral("the mode switch from mode %1 at %2 of %3 s resumed at %4, not near %5")
                            .arg(before).arg(resumeFrom).arg(resumeDuration).arg(position()).arg(resume));
    }
    return checkState();
}

double ControllerSoak::keyFrameDistanceOf(const QUrl& url) {
    const QString path = url.toLocalFile();
    if (!keyFrameDistances.contains(path)) keyFrameDistances.insert(path, longestKeyFrameDistanceSec(path));
    return keyFrameDistances.value(path);
}

// The reload a dropped caption file or a text-encoding change makes.
bool ControllerSoak::captions(Op op) {
    if (op == Op::CaptionReload) c->reloadCaptionsOfCurrentMovie();
    else c->clickChangeTextEncoding(nullptr);
    return true;
}

// The clean-up every load starts with, alone: nothing may be left running.
// Then Play with nothing loaded re-opens what was opened last.
bool ControllerSoak::checkpoint() {
    ++checkpoints;
    const QUrl entry = currentEntry();
    c->cleanBeforeLoading();
    if (!checkIdle()) return false;
    c->clickPlayPauseMenu();
    disturbed();
    if (!settle()) return false;
    if (currentEntry() != entry)
        return fail(QStringLiteral("Play after the clean-up opened %1, not %2").arg(currentEntry().fileName(), entry.fileName()));
    return checkState();
}

// Once the controller and the presenter are gone, so is every worker they
// started: what is left are the libraries' threads, which were there at the
// moments with nothing loaded too (GStreamer's device monitor, for one).
bool ControllerSoak::quit() {
    shutDown();
    if (idleUnnamedThreads < 0) return false;
    const int expected = idleUnnamedThreads - kPresenterThreads;
    runEventsUntil([&] { return unnamedThreadCount() <= expected; }, kThreadExitWaitMs);
    const int left = unnamedThreadCount();
    if (left > expected)
        return fail(QStringLiteral("%1 worker threads after quitting, %2 expected").arg(left).arg(expected));
    return true;
}

// Quit as the application does, then let the controller go.
void ControllerSoak::shutDown() {
    if (!c) return;
    c->appWillTerminate();
    runEventsFor(kQuitSettleMs);
    presenter.reset();
    c.reset();
}

void ControllerSoak::runEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ControllerSoak::runEventsUntil(const std::function<bool()>& condition, int limitMs) {
    constexpr int kPollMs = 5;
    const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (Clock::now() >= until) return false;
        runEventsFor(kPollMs);
    }
    return true;
}

bool ControllerSoak::fail(const QString& what) {
    if (!failure.isEmpty()) return false;
    failure = QStringLiteral("operation %1 (%2), seed %3: %4").arg(opIndex).arg(currentOp).arg(options.seed).arg(what);
    printError(QStringLiteral("soak: ") + failure);
    return false;
}

QJsonObject ControllerSoak::report() const {
    QJsonObject counts;
    for (std::size_t i = 0; i < kOpKinds.size(); ++i) counts.insert(QString::fromLatin1(kOpKinds[i].name), opCounts[i]);
    QJsonArray entries;
    for (const QUrl& url : playlist)
        entries.append(QJsonObject{{QStringLiteral("file"), url.fileName()},
                                   {QStringLiteral("identity"), identities.value(url.path()).text()}});
    QSet<QString> withCaptions;  // entries that found captions in some text encoding
    for (auto it = captionCounts.cbegin(); it != captionCounts.cend(); ++it)
        if (it.value() > 0) withCaptions.insert(it.key().section(QLatin1Char('#'), 0, -2));
    QJsonObject report{{QStringLiteral("mode"), QStringLiteral("controller")},
                       {QStringLiteral("paths"), QJsonArray::fromStringList(options.paths)},
                       {QStringLiteral("seed"), double(options.seed)},
                       {QStringLiteral("ops"), options.ops},
                       {QStringLiteral("result"), failure.isEmpty() ? QStringLiteral("pass") : QStringLiteral("fail")},
                       {QStringLiteral("opCounts"), counts},
                       {QStringLiteral("entries"), entries},
                       {QStringLiteral("entriesWithCaptions"), int(withCaptions.size())},
                       {QStringLiteral("loadsWaitedFor"), loadsWaitedFor},
                       {QStringLiteral("modeSwitches"), modeSwitches},
                       {QStringLiteral("checkpoints"), checkpoints},
                       {QStringLiteral("expectedAlerts"), expectedAlerts},
                       {QStringLiteral("wallSec"), wallSec},
                       {QStringLiteral("maxOpMs"), maxOpMs},
                       {QStringLiteral("maxSettleMs"), maxSettleMs},
                       {QStringLiteral("unnamedThreadsIdle"), idleUnnamedThreads},
                       {QStringLiteral("unnamedThreadsMax"), maxUnnamedThreads},
                       {QStringLiteral("threadsMax"), maxThreads},
                       {QStringLiteral("heapBaselineKiB"), double(baselineHeapKiB)},
                       {QStringLiteral("heapLastIdleKiB"), double(lastIdleHeapKiB)},
                       {QStringLiteral("residentBaselineKiB"), double(baselineResidentKiB)},
                       {QStringLiteral("residentLastIdleKiB"), double(lastIdleResidentKiB)},
                       {QStringLiteral("residentPeakKiB"), double(peakResidentKiB())},
                       {QStringLiteral("heapIdleSeriesKiB"), jsonArray(idleHeapSeriesKiB)},
                       {QStringLiteral("residentIdleSeriesKiB"), jsonArray(idleResidentSeriesKiB)}};
    if (!failure.isEmpty()) report.insert(QStringLiteral("failure"), failure);
    return report;
}
