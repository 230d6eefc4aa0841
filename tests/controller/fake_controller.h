// A fake engine and controller with the fields and members the transport
// templates use, and a manual clock for the scheduled restorations.
#pragma once

#include "controller/pointer_rules.h"
#include "platform/named_mutex.h"
#include "playlist/playlist_model.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Runs scheduled work when the test advances its clock.
class ManualClock {
public:
    // Tasks are keyed by absolute due time, and a multimap keeps equal keys in insertion order, so
    // two tasks due together run in the order they were scheduled. A delay of 0 does not run the
    // task here; it waits for the next advance(), even advance(0.0).
    void schedule(double delay, std::function<void()> task) { tasks_.emplace(now_ + delay, std::move(task)); }
    // Runs every task due up to now + dt in time order, including tasks those schedule.
    void advance(double dt) {
        // Fixed before the loop, because now_ moves while tasks run.
        const double until = now_ + dt;
        // The small tolerance absorbs rounding in added times. A task scheduled at 0.1 with delay
        // 0.2 is due at 0.30000000000000004 and must still run when the clock is advanced to 0.3.
        while (!tasks_.empty() && tasks_.begin()->first <= until + 1e-9) {
            // The task leaves the map before it runs, so it can schedule more work without
            // disturbing the loop, which looks up the earliest entry afresh on the next pass.
            auto node = tasks_.extract(tasks_.begin());
            // Time stands at the task's due time while it runs, so a follow-up counts from there.
            // With advance(1.0) from 0, a task due at 0.4 that schedules another 0.4 later puts it
            // at 0.8, still inside the same advance.
            now_ = node.key();
            node.mapped()();
        }
        // Covers the stretch after the last due task, or the whole step when nothing was due.
        now_ = until;
    }
    double now() const { return now_; }
    size_t pending() const { return tasks_.size(); }

private:
    double now_ = 0.0;
    std::multimap<double, std::function<void()>> tasks_;
};

// Tests set the public fields directly and the code under test goes through the methods. A direct
// write to rateValue or clock leaves no trace in rateCalls or seeks, so those lists show just what
// was asked through the methods.
class FakeEngine {
public:
    bool isAlsoHaveMovie() const { return hasMovie; }
    double rate() const { return rateValue; }
    // Rates other than 0 and 1 are dropped before they are recorded. Setting the current rate
    // again is recorded, so a redundant pause or resume shows up in rateCalls.
    void setRate(double r) {
        if (r != 0.0 && r != 1.0) return;
        rateValue = r;
        rateCalls.push_back(r);
    }
    double fileDurationSec() const { return duration; }
    bool isDurationKnown() const { return durationKnown; }
    double currentTimeSec() const { return clock; }
    double startTimeSec() const { return start; }
    // t counts from the movie's beginning while clock includes start. With start 5, a seek to 10
    // puts clock at 15 and records the target 10.
    void setCurrentTimeSec(double t, bool oneFrame) {
        clock = t + start;
        seeks.push_back({t, oneFrame});
    }
    void restartTimers() { ++restarts; }
    void setVolume(float v) { volume = v; }
    bool isSkipping() const { return skipping; }
    int flagMessPTS() const { return messPTS; }
    bool hasPlayedEverything() const { return playedEverything; }

    // Plays for dt seconds of wall time.
    void play(double dt) {
        // The clock is cut off at the end: from 99.8 with a duration of 100, a step of 0.4 gives
        // 100.0. With durationKnown false the limit is realLength, whose default of 0 would hold
        // the clock at start, so such a test must set both.
        if (rateValue == 1.0) clock = std::min(clock + dt, start + (durationKnown ? duration : realLength));
    }

    struct Seek {
        double target;
        bool oneFrame;
    };
    bool hasMovie = true;
    double rateValue = 0.0;
    double duration = 100.0;
    bool durationKnown = true;
    double realLength = 0.0;  // where the clock stops when the duration is not known
    double clock = 0.0;
    double start = 0.0;
    bool skipping = false;
    int messPTS = -100;
    bool playedEverything = false;  // the data of a cut-short file has all been played
    // Negative until setVolume() runs, which tells an untouched engine from a muted one at 0.
    float volume = -1.0f;
    int restarts = 0;
    std::vector<double> rateCalls;
    std::vector<Seek> seeks;
};

// The transport functions are templates instantiated with this type, so they find its members by
// name at compile time; a renamed member breaks their instantiation. Accessors store or count and
// do not trigger other behaviour.
struct FakeController {
    NamedMutex movieMutex{"movie", lock_rank::movie};
    NamedMutex seekingMutex{"seeking", lock_rank::seeking};
    // Never null at the start; "no movie" is expressed by hasMovie = false, not by an empty
    // pointer.
    std::unique_ptr<FakeEngine> myGLLayer = std::make_unique<FakeEngine>();
    // Declared after the mutexes and the engine, so it is destroyed before them. Tasks still
    // queued at that point are dropped without running.
    ManualClock clock;

    // Fields as the controller has them.
    int countPlay = 0;
    float prevRate = 0.0f;
    bool isAutoPlayed = false;
    bool isAutomaticStartPlay = true;
    bool isEndForFF = false;
    bool isMultiPlay = false;
    bool isAlarmedSkippingOnFF = false;
    // Once set it is a fraction of the duration, such as 0.59 for 59 s of 100; the starting value
    // lies outside that range.
    double currentPlayPercentage = -100.0;
    int shownPlaylistMode = 1;
    int playlistMode() const { return shownPlaylistMode; }
    bool isPlaylistOpened = false;
    int keyCountClick = 0;
    CurrentEntry entry;
    // Returns a reference, so flags the transport sets on the entry, such as reOpenDone, can be
    // read back from entry.
    CurrentEntry& currentEntry() { return entry; }
    int countPercentageQuater = 0;
    int countEnergy = 0;
    bool isPreventingSleep = false;
    int countMouse = 0;
    QPointF oldPoint;
    bool isHiddenOfMousePointer = false;
    bool isInWindow = true;
    int countFinalForFF = 0;
    double cTimeSecForFF = 0.0;

    // Controls.
    int playPauseButton = 0;
    double sliderMax = 0.0, sliderValue = 0.0;
    QString currentLabel = "00:00:00", durationLabel = "00:00:00";
    QString decodingLabel = "FF", h264Label = " ";
    float volumeSlider = 1.0f;
    bool controlBarShown = false, titleBarShown = false;

    // Services, recorded.
    float storedVolumeValue = 1.0f;
    QStringList messages;
    QStringList rowUpdates;
    int messageHides = 0, sortedIdxResets = 0, playedMarks = 0, followingEntries = 0;
    int pointerHides = 0, assertionsTaken = 0, assertionsReleased = 0;
    QPointF pointer{500, 500};
    bool mouseButtonDown = false;
    bool pointerOnControlBar = false;
    RevealStrip strip{0.0f, 0.0f, 1280.0f};  // window at the screen's bottom-left corner

    int playPauseButtonState() const { return playPauseButton; }
    void setPlayPauseButtonState(int s) { playPauseButton = s; }
    double timeSliderMaxValue() const { return sliderMax; }
    void setTimeSliderMaxValue(double v) { sliderMax = v; }
    double timeSliderValue() const { return sliderValue; }
    void setTimeSliderValue(double v) { sliderValue = v; }
    void setCurrentTimeLabelText(const QString& t) { currentLabel = t; }
    void setDurationTimeLabelText(const QString& t) { durationLabel = t; }
    QString decodingLabelText() const { return decodingLabel; }
    void setDecodingLabelText(const QString& t) { decodingLabel = t; }
    QString h264LabelText() const { return h264Label; }
    void setH264LabelText(const QString& t) { h264Label = t; }
    float volumeSliderValue() const { return volumeSlider; }
    void setVolumeSliderValue(float v) { volumeSlider = v; }
    bool isMovieControlViewShown() const { return controlBarShown; }
    void setMovieControlViewShown(bool shown) { controlBarShown = shown; }
    bool isTitleBarViewShown() const { return titleBarShown; }
    // A hidden bar cannot be pointed at, whatever pointerOnControlBar says.
    bool isPointerOverControlBar() const { return controlBarShown && pointerOnControlBar; }

    void hideMessageLayersIfShown() { ++messageHides; }
    void showMessageForSeconds(const QString& text, double) { messages << text; }
    void resetSortedIdxOfCaptions() { ++sortedIdxResets; }
    void postUpdateCurrentRowOnly(const QString& tag) { rowUpdates << tag; }
    // Nothing runs by itself: the task waits until a test advances the clock, and then runs on the
    // test's own thread.
    void scheduleAfter(double delay, std::function<void()> task) { clock.schedule(delay, std::move(task)); }
    float storedVolume() const { return storedVolumeValue; }
    void storeVolume(float v) { storedVolumeValue = v; }
    QPointF pointerLocation() const { return pointer; }
    bool isAnyMouseButtonPressed() const { return mouseButtonDown; }
    void hidePointerUntilMouseMoves() { ++pointerHides; }
    RevealStrip revealStripOfControlBar() const { return strip; }
    // Counts the request and reports success. It leaves isPreventingSleep alone, so the flag the
    // tests check has to be set by the caller.
    bool createDisplaySleepAssertion() {
        ++assertionsTaken;
        return true;
    }
    bool releaseDisplaySleepAssertion() {
        ++assertionsReleased;
        return true;
    }
    // Counts calls and does not touch entry.reOpenDone, so that flag must come from the code under
    // test.
    void markCurrentEntryPlayed() { ++playedMarks; }
    void startFollowingEntryAfterEnd() { ++followingEntries; }
};
