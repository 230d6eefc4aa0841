// A fake player, fake controls and recorded services for the transport, and a
// manual clock for the scheduled restorations.
#pragma once

#include "controller/playback_backend.h"
#include "controller/pointer_rules.h"
#include "controller/transport_rules.h"
#include "controller/ui/transport.h"
#include "controller/ui/transport_view.h"
#include "platform/named_mutex.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

// Runs scheduled work when the test advances its clock.
class ManualClock {
public:
    // The key is the due time, not the delay, so tasks scheduled at different moments sort
    // correctly. Equal due times keep the order in which they were added.
    void schedule(double delay, std::function<void()> task) { tasks_.emplace(now_ + delay, std::move(task)); }
    // Runs every task due up to now + dt in time order, including tasks those schedule.
    void advance(double dt) {
        // Taken once, since the loop below changes now_.
        const double until = now_ + dt;
        // The entry with the smallest due time is looked up again on each pass, so a task added by
        // the previous one takes its place in the order. The tolerance keeps rounding from
        // postponing a task due exactly at the end of the step.
        while (!tasks_.empty() && tasks_.begin()->first <= until + 1e-9) {
            // Extracting first means the map no longer holds the task while it runs, and the node
            // keeps the function alive until the call is over.
            auto node = tasks_.extract(tasks_.begin());
            // Moved before the call, so that a delay given inside the task is measured from the
            // task's own due time and not from the start of the step.
            now_ = node.key();
            node.mapped()();
        }
        now_ = until;
    }
    size_t pending() const { return tasks_.size(); }

private:
    double now_ = 0.0;
    std::multimap<double, std::function<void()>> tasks_;
};

// The engine's behaviour by default; `pausesItself` makes it the native player's.
class FakeBackend : public PlaybackBackend {
public:
    bool isMovieLoaded() const override { return hasMovie; }
    bool canPlay() const override { return hasTracks; }
    double rate() const override { return rateValue; }
    // Takes and records whatever rate it is given, including one that is already set, so rateCalls
    // can prove that a pause or resume happened exactly once.
    void setRate(double r) override {
        rateValue = r;
        rateCalls.push_back(r);
    }
    bool playsBackwards() const override { return backwards; }
    // Positions count from 0, with no start offset, and the target is not clamped: a target past
    // the end would show up unchanged in both clock and seeks.
    void seek(double t, SeekPrecision precision) override {
        clock = t;
        seeks.push_back({t, precision});
    }
    // The decision is left to the real rule, shouldRestartFromZero(), fed with the fake's clock. A
    // rewind is counted in rewinds and does not appear in seeks, so tests can tell it from a
    // user's seek.
    bool rewindIfAtEnd(double maximum, bool stoppedAtEnd) override {
        if (!shouldRestartFromZero(maximum, clock, stoppedAtEnd)) return false;
        clock = 0.0;
        ++rewinds;
        return true;
    }
    void restartAfterSeek() override { ++restarts; }
    double position() const override { return clock; }
    double duration() const override { return durationValue; }
    bool isDurationKnown() const override { return durationKnown; }
    bool hasPlayedEverything() const override { return playedEverything; }
    bool pausesItselfAtEnd() const override { return pausesItself; }
    // The engine has to be stopped, which leaves a 0.0 in rateCalls. A player that pauses itself
    // has no rate call made here, but the stop is counted in both cases.
    void stopAtEnd() override {
        if (!pausesItself) setRate(0.0);
        ++stopsAtEnd;
    }
    void setVolume(float v) override { volume = v; }
    bool isSkipping() const override { return skipping; }
    std::int32_t timeStampMark() const override { return messPTS; }

    // Plays for dt seconds of wall time; the native player pauses at its end.
    void play(double dt) {
        // The clock moves at rate 1.0 and at no other rate, so a paused movie keeps its position
        // however long the test plays.
        if (rateValue != 1.0) return;
        // Cut off at the end: 99.8 plus 0.4 gives 100.0 with the default duration. When the
        // duration is unknown the test must set realLength, as its default of 0 puts the clock
        // back to 0.
        clock = std::min(clock + dt, durationKnown ? durationValue : realLength);
        // Written straight to rateValue, so the player's own pause does not look like a call from
        // the transport in rateCalls.
        if (pausesItself && clock >= durationValue) rateValue = 0.0;
    }

    struct Seek {
        double target;
        SeekPrecision precision;
    };
    bool hasMovie = true;
    // Separate from hasMovie, so a test can have a movie that is loaded but cannot play yet.
    bool hasTracks = true;
    // Independent of rateValue: tests set it directly, and play() ignores it.
    bool backwards = false;
    bool pausesItself = false;
    double rateValue = 0.0;
    double durationValue = 100.0;
    bool durationKnown = true;
    double realLength = 0.0;  // where the clock stops when the duration is not known
    double clock = 0.0;
    bool skipping = false;
    int messPTS = -100;
    bool playedEverything = false;  // the data of a cut-short file has all been played
    float volume = -1.0f;
    int restarts = 0;
    int rewinds = 0;
    int stopsAtEnd = 0;
    std::vector<double> rateCalls;
    std::vector<Seek> seeks;
};

// The rest of the player, as values the tests set and counts they read.
struct FakeSurroundings {
    bool isAutoPlayed = false;
    bool isAutomaticStartPlay = true;
    bool isFileListShown = false;
    bool hasEntry = false;
    double reOpenCTimeSec = 0.0;
    // Set by the fixture when the transport signals entryPlayed, and read back through
    // isEntryMarkedPlayed.
    bool reOpenDone = false;
    bool keyMessagePending = false;
    bool isPreventingSleep = false;
    bool isHiddenOfMousePointer = false;
    bool isInWindow = true;
    float storedVolumeValue = 1.0f;
    QStringList messages;
    QStringList rowUpdates;
    int messageHides = 0, sortedIdxResets = 0, reOpens = 0, reusedRowsForgotten = 0;
    int pointerHides = 0, assertionsTaken = 0, assertionsReleased = 0;
    QPointF pointer{500, 500};
    bool mouseButtonDown = false;
    bool pointerOnControlBar = false;
    RevealStrip strip{0.0f, 0.0f, 1280.0f};  // window at the screen's bottom-left corner
};

// A transport over the fakes, with the signals counted as the hub answers them.
struct TransportFixture {
    // Runs after the members are built, so the transport can be connected here. The handlers
    // capture this, so the fixture has to stay at one address for its whole life.
    TransportFixture() {
        // Storing the flag closes the loop: isEntryMarkedPlayed answers true from now on, as it
        // would once the entry had been marked. playedMarks then shows whether the signal came
        // more than once.
        QObject::connect(&transport, &Transport::entryPlayed, [this] {
            env.reOpenDone = true;
            ++playedMarks;
        });
        // Counts the end without loading another movie, so the player stays at its end position
        // afterwards.
        QObject::connect(&transport, &Transport::movieEnded, [this] { ++followingEntries; });
    }

    // Called while the fixture is still being constructed, from the initializer of transport. The
    // callbacks capture this and read the members when they are called, so a value a test changes
    // later is seen by the next call.
    Transport::Needs needs() {
        Transport::Needs n;
        // The display time is dropped; tests compare the texts and their order.
        n.showMessage = [this](const QString& text, double) { env.messages << text; };
        n.hideMessages = [this] { ++env.messageHides; };
        n.resetCaptionIndex = [this] { ++env.sortedIdxResets; };
        n.isFileListShown = [this] { return env.isFileListShown; };
        n.refreshCurrentRow = [this](const QString& tag) { env.rowUpdates << tag; };
        n.forgetReusedRow = [this] { ++env.reusedRowsForgotten; };
        // Answers from the same flag as the player's isMovieLoaded(), so the two cannot disagree.
        n.isAnyMovieLoaded = [this] { return player.hasMovie; };
        n.reOpenCurrentEntry = [this] { ++env.reOpens; };
        n.storedVolume = [this] { return env.storedVolumeValue; };
        n.storeVolume = [this](float v) { env.storedVolumeValue = v; };
        n.isAutoPlayed = [this] { return env.isAutoPlayed; };
        // Takes no value: the transport can set the flag but not clear it. A test that wants
        // another first tick must reset it itself.
        n.setAutoPlayed = [this] { env.isAutoPlayed = true; };
        n.hasEntryToResume = [this] { return env.hasEntry; };
        n.storedResumePosition = [this] { return env.reOpenCTimeSec; };
        n.setStoredResumePosition = [this](double s) { env.reOpenCTimeSec = s; };
        n.isAutomaticStartPlay = [this] { return env.isAutomaticStartPlay; };
        n.isEntryMarkedPlayed = [this] { return env.reOpenDone; };
        n.pointerLocation = [this] { return env.pointer; };
        n.isAnyMouseButtonPressed = [this] { return env.mouseButtonDown; };
        // The pointer counts as over the bar while the bar is shown; hiding the bar in the view
        // changes the answer without touching env.
        n.isPointerOverControlBar = [this] { return view.controlBarShown && env.pointerOnControlBar; };
        n.isPointerInWindow = [this] { return env.isInWindow; };
        n.isKeyMessagePending = [this] { return env.keyMessagePending; };
        n.isPointerHidden = [this] { return env.isHiddenOfMousePointer; };
        // The count goes up for hiding but not for showing, and a second hide of a hidden pointer
        // counts too, so a repeated request is noticed.
        n.setPointerHidden = [this](bool hidden) {
            if (hidden) ++env.pointerHides;
            env.isHiddenOfMousePointer = hidden;
        };
        n.revealStripOfControlBar = [this] { return env.strip; };
        n.isPreventingSleep = [this] { return env.isPreventingSleep; };
        // The conditional picks the counter to increment, then the flag follows the request. A
        // repeated request counts again, so a total of 1 means the transport did not ask twice.
        n.preventSleep = [this](bool prevent) {
            ++(prevent ? env.assertionsTaken : env.assertionsReleased);
            env.isPreventingSleep = prevent;
        };
        // A delay of 0 also goes through the clock, so the task runs at the next advance() and not
        // inside the transport's call.
        n.scheduleAfter = [this](double delay, std::function<void()> task) { clock.schedule(delay, std::move(task)); };
        return n;
    }

    NamedMutex movieMutex{"movie", lock_rank::movie};
    NamedMutex seekingMutex{"seeking", lock_rank::seeking};
    FakeBackend player;
    TransportValues view;
    FakeSurroundings env;
    ManualClock clock;
    int playedMarks = 0, followingEntries = 0;
    // Must stay the last member. Members are built in order of declaration and destroyed in
    // reverse, so player, view, the mutexes, env and clock exist before the transport receives
    // them and outlive it.
    Transport transport{player, view, movieMutex, seekingMutex, needs()};
};
