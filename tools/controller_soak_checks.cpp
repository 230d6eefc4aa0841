// The checks of the controller soak: what must hold once an operation has
// settled (the entry, the machinery of the mode, the timers and captions, the
// alerts) and what must hold with nothing loaded (no worker left, memory
// within a bound of the first such moment).
#include "tools/controller_soak_run.h"

#include "app/settings.h"
#include "app/ui/app_controller.h"
#include "controller/native_rules.h"
#include "controller/ui/native_media.h"
#include "engine/my_caopengl_layer.h"
#include "platform/alerts.h"
#include "platform/defaults.h"
#include "platform/localized.h"
#include "playlist/playlist_model.h"
#include "subtitles/caption_formats.h"
#include "subtitles/my_subtitle.h"
#include "subtitles/subtitle_arrays.h"
#include "subtitles/ui/caption_controller.h"
#include "tools/process_figures.h"
#include "tools/soak_alerts.h"
#include "tools/thread_census.h"

#include <QFileInfo>
#include <QTimer>
#include <malloc.h>
#include <mutex>

namespace {

// How long a load may take to settle, in either mode, on a busy 2-core machine.
constexpr int kSettleLimitMs = 20000;
// The clock may end this far past the duration (its last audio block; the
// native player's duration comes from another demultiplexer).
constexpr double kEndSlackSec = 0.5;
// With nothing loaded, the heap and the resident memory may exceed the first
// such moment's by this much (decoder and pipeline caches, allocator pages).
constexpr std::int64_t kHeapGrowthBoundKiB = 16 * 1024;
constexpr std::int64_t kResidentGrowthBoundKiB = 64 * 1024;
const QString kEncodingSetting = QStringLiteral("TextEncodingPopUpItem2");

// Every load starts new worker threads, and glibc gives threads arenas of
// their own whose freed pages stay resident: without handing those back the
// resident size grows with the number of loads (up to the arena limit) while
// the heap in use stays flat. The sanitizers' allocators keep no such arenas.
void returnFreePagesToTheSystem() {
    if (!isHeapFromSanitizer()) malloc_trim(0);
}

// A caption file the caption load looks for first: the movie's name with a
// caption extension, beside it.
bool hasCaptionFileBeside(const QString& moviePath) {
    const QFileInfo movie(moviePath);
    for (const QString& extension : captions::captionFileTypes())
        if (QFileInfo::exists(QStringLiteral("%1/%2.%3").arg(movie.absolutePath(), movie.completeBaseName(), extension)))
            return true;
    return false;
}

const char* loadedName(int loaded) {
    static const char* const names[] = {"nothing", "the engine", "the native player"};
    return names[loaded];
}

}  // namespace

bool ControllerSoak::isFFMode() const { return currentDecodingMode() == kFFDecodingMode; }

bool ControllerSoak::isNativeTakingEntry() const {
    return !isFFMode() && isNativeModeExtension(QFileInfo(currentEntry().path()).suffix());
}

ControllerSoak::Loaded ControllerSoak::loaded() const {
    if (c->isNativePlayerLoaded()) return Loaded::Native;
    if (c->myGLLayer->isAlsoHaveMovie()) return Loaded::FF;
    return Loaded::Nothing;
}

// Loaded in the mode in force and past the first tick, or (native mode
// refused the container and the alert was cancelled) nothing loaded.
bool ControllerSoak::isSettled() const {
    if (!isFFMode() && !isNativeTakingEntry()) return loaded() == Loaded::Nothing;
    return loaded() == (isFFMode() ? Loaded::FF : Loaded::Native) && c->isAutoPlayed;
}

bool ControllerSoak::settle() {
    const auto begin = Clock::now();
    if (!isSettled()) ++loadsWaitedFor;
    if (!runEventsUntil([&] { return isSettled(); }, kSettleLimitMs))
        return fail(QStringLiteral("%1 did not settle within %2 s: mode %3, %4 loaded, first tick %5")
                        .arg(currentEntry().fileName())
                        .arg(kSettleLimitMs / 1000)
                        .arg(currentDecodingMode())
                        .arg(loadedName(int(loaded())))
                        .arg(c->isAutoPlayed ? "done" : "not yet"));
    maxSettleMs = std::max(maxSettleMs, std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    return true;
}

bool ControllerSoak::checkState() {
    maxThreads = std::max(maxThreads, threadCount());
    maxUnnamedThreads = std::max(maxUnnamedThreads, unnamedThreadCount());
    return checkAlerts() && checkEntry() && checkMachinery() && checkTimersAndCaptions();
}

// The playlist is the one the request made, and the controller's current
// entry is the playlist's entry at indexPlay.
bool ControllerSoak::checkEntry() {
    if (c->playlistModel()->plist1.playList() != playlist)
        return fail(QStringLiteral("the playlist changed to %1 entries").arg(c->playlistModel()->plist1.count()));
    const int index = currentIndex();
    if (index < 0 || index >= playlist.size()) return fail(QStringLiteral("indexPlay %1 outside the playlist").arg(index));
    const QUrl& entry = playlist.at(index);
    if (c->currentEntry().url() != entry)
        return fail(QStringLiteral("the playlist's current entry is %1, its entry %2 is %3")
                        .arg(c->currentEntry().url().fileName()).arg(index).arg(entry.fileName()));
    return true;
}

// Only the mode's player runs, its movie is the entry's file, and its clock
// is inside the movie.
bool ControllerSoak::checkMachinery() {
    const Loaded now = loaded();
    if (now == Loaded::Nothing) return true;
    if (now == Loaded::FF && !isFFMode()) return fail(QStringLiteral("the engine plays in native mode"));
    if (now == Loaded::Native && isFFMode()) return fail(QStringLiteral("the native player is loaded in FF mode"));
    if (now == Loaded::Native && c->myGLLayer->isAlsoHaveMovie())
        return fail(QStringLiteral("the engine runs beside the native player"));
    const QString label = c->decodingLabelText();
    if (label.startsWith(QLatin1String("FF")) != (now == Loaded::FF))
        return fail(QStringLiteral("the decoding label shows \"%1\" for %2").arg(label, loadedName(int(now))));
    const MovieIdentity open = identityOfOpenMovie(*c->myGLLayer);
    const MovieIdentity& expected = identities.value(currentEntry().path());
    if (!(open == expected))
        return fail(QStringLiteral("the engine has %1 open, the entry %2 is %3")
                        .arg(open.text(), currentEntry().fileName(), expected.text()));
    const double at = position();
    if (at < 0.0 || at > duration() + kEndSlackSec)
        return fail(QStringLiteral("position %1 outside the movie of %2 s").arg(at).arg(duration()));
    return true;
}

// A loaded movie has its movie timer; the caption timer runs exactly while a
// subtitle set exists; an entry parses the same number of caption entries at
// every load in the same text encoding.
bool ControllerSoak::checkTimersAndCaptions() {
    if (loaded() == Loaded::Nothing) return true;
    if (!c->movieTimer || !c->movieTimer->isActive()) return fail(QStringLiteral("no movie timer runs"));
    if (c->isLoadingCaptionFiles()) return true;  // the captions come when their files are open
    const bool hasCaptions = c->captions().iSubtitle() != nullptr;
    const bool captionTimerRuns = c->captions().captionTimer() && c->captions().captionTimer()->isActive();
    if (hasCaptions != captionTimerRuns)
        return fail(QStringLiteral("caption set %1 but caption timer %2")
                        .arg(hasCaptions ? "loaded" : "absent", captionTimerRuns ? "running" : "stopped"));
    const QString key = QStringLiteral("%1#%2").arg(currentEntry().path()).arg(Defaults::standard().integerForKey(kEncodingSetting));
    const int entries = hasCaptions ? int(c->captions().iSubtitle()->subtitleErrors().count(kErrorLoaded)) : 0;
    if (entries == 0 && options.requireCaptions && hasCaptionFileBeside(currentEntry().toLocalFile()))
        return fail(QStringLiteral("%1 loaded no captions from the caption file beside it").arg(currentEntry().fileName()));
    const auto first = captionCounts.constFind(key);
    if (first == captionCounts.cend()) {
        captionCounts.insert(key, entries);
    } else if (first.value() != entries) {
        return fail(QStringLiteral("%1 parsed caption entries for %2, %3 at its first load in this encoding")
                        .arg(entries).arg(currentEntry().fileName()).arg(first.value()));
    }
    return true;
}

bool ControllerSoak::isContainerAlert(const AlertRequest& alert) const {
    if (alert.text != localized(QStringLiteral("NOTYPEFORQTCONT"))) return false;
    for (const QUrl& url : playlist) {
        const QString extension = QFileInfo(url.path()).suffix();
        if (!isNativeModeExtension(extension) && alert.title == localized(QStringLiteral("NOTYPEFORQT")).arg(extension.toUpper()))
            return true;
    }
    return false;
}

// Generated, playable files give no alert but native mode's refusal of a
// container it does not play.
bool ControllerSoak::checkAlerts() {
    for (; checkedAlerts < alerts->shown.size(); ++checkedAlerts) {
        const AlertRequest& alert = alerts->shown[checkedAlerts];
        if (!isContainerAlert(alert))
            return fail(QStringLiteral("alert \"%1\": %2").arg(alert.title, alert.text));
        ++expectedAlerts;
    }
    return true;
}

// Nothing loaded: the workers of both modes are gone, and memory is within a
// bound of the first such moment, which is taken as the baseline.
bool ControllerSoak::checkIdle() {
    if (loaded() != Loaded::Nothing) return fail(QStringLiteral("the clean-up left %1 loaded").arg(loadedName(int(loaded()))));
    const bool first = idleUnnamedThreads < 0;
    if (!first) runEventsUntil([&] { return unnamedThreadCount() <= idleUnnamedThreads; }, kThreadExitWaitMs);
    const int threads = unnamedThreadCount();
    returnFreePagesToTheSystem();
    const std::int64_t heapKiB = heapInUseBytes() / 1024;
    const std::int64_t residentNowKiB = residentKiB();
    lastIdleHeapKiB = heapKiB;
    lastIdleResidentKiB = residentNowKiB;
    idleHeapSeriesKiB.append(heapKiB);
    idleResidentSeriesKiB.append(residentNowKiB);
    if (first) {
        idleUnnamedThreads = threads;
        baselineHeapKiB = heapKiB;
        baselineResidentKiB = residentNowKiB;
        return true;
    }
    if (threads > idleUnnamedThreads)
        return fail(QStringLiteral("%1 worker threads with nothing loaded, %2 at the first such moment")
                        .arg(threads).arg(idleUnnamedThreads));
    if (heapKiB - baselineHeapKiB > kHeapGrowthBoundKiB)
        return fail(QStringLiteral("heap grew from %1 KiB to %2 KiB").arg(baselineHeapKiB).arg(heapKiB));
    if (!isHeapFromSanitizer() && residentNowKiB - baselineResidentKiB > kResidentGrowthBoundKiB)
        return fail(QStringLiteral("resident memory grew from %1 KiB to %2 KiB").arg(baselineResidentKiB).arg(residentNowKiB));
    return true;
}

// The engine's description of every entry, made once with the alerts of that
// extra open kept out of the run's.
bool ControllerSoak::identify(const QUrl& url) {
    const auto previous = Alerts::install(std::make_shared<ScriptedAlerts>());
    const std::optional<MovieIdentity> identity = identityOfFile(url.toLocalFile());
    Alerts::install(previous);
    if (!identity) return fail(QStringLiteral("%1 cannot be opened").arg(url.toLocalFile()));
    identities.insert(url.path(), *identity);
    return true;
}

double ControllerSoak::position() const {
    switch (loaded()) {
    case Loaded::Native: return c->player->currentTime();
    case Loaded::FF: return c->finalCurrentTimeSecForFF();
    default: return 0.0;
    }
}

double ControllerSoak::duration() const {
    switch (loaded()) {
    case Loaded::Native: return c->player->duration();
    case Loaded::FF: return c->myGLLayer->fileDurationSec();
    default: return 0.0;
    }
}

bool ControllerSoak::isPlaying() const {
    switch (loaded()) {
    case Loaded::Native: return c->player->rate() != 0.0;
    case Loaded::FF: {
        std::lock_guard movie(c->movieMutex);
        return c->myGLLayer->rate() != 0.0;
    }
    default: return false;
    }
}

QUrl ControllerSoak::currentEntry() const { return c->currentEntry().url(); }

int ControllerSoak::currentIndex() const { return c->currentEntry().indexPlay; }
