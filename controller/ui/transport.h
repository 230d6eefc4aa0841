// The transport: play/pause, the seek protocol shared by the time slider,
// Forward, Backward, Skip forward and the horizontal swipe, the deferred rate
// restoration, the volume controls, the right-click rate steps, and the movie
// timer's tick (the first tick's resume and auto start, the time display, the
// played mark, the display-sleep rule, the idle pointer, the control bar's
// reveal and the end of the movie).
//
// It works on the player of the current decoding mode (useBackend) and on the
// controls of the bars (TransportView). What it needs of the other concerns
// comes through Needs; the end of a movie and the played mark are signals.
//
// Thread: main thread. Locks: seekingMutex for a whole seek action, the movie
// lock inside it around groups of player calls, as the controller's lock
// order says.
#pragma once

#include "controller/playback_backend.h"
#include "controller/pointer_rules.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

class NamedMutex;
class TransportView;

// A stored resume position of -100 means "none stored": the movie starts at 0.
inline constexpr double kNoResumePosition = -100.0;
// The played fraction before a movie's first tick: the playlist shows none.
inline constexpr double kNoPlayedFraction = -100.0;

class Transport : public QObject {
    Q_OBJECT

public:
    struct Needs {
        // Messages over the picture.
        std::function<void(const QString& text, double seconds)> showMessage;
        std::function<void()> hideMessages;
        std::function<void()> resetCaptionIndex;  // the captions look up the new position afresh
        // The playlist: its current row is redrawn at the next turn, with a
        // cached ("reuse") or a new ("new") row.
        std::function<bool()> isFileListShown;
        std::function<void(const QString& tag)> refreshCurrentRow;
        std::function<void()> forgetReusedRow;
        // A movie in either player; play with none reopens the current entry.
        std::function<bool()> isAnyMovieLoaded;
        std::function<void()> reOpenCurrentEntry;
        // The stored volume level, in range.
        std::function<float()> storedVolume;
        std::function<void(float volume)> storeVolume;
        // The load: its first tick, the entry to resume and its stored
        // position (kNoResumePosition: none stored), whether it starts by
        // itself, whether it has been marked played.
        std::function<bool()> isAutoPlayed;
        std::function<void()> setAutoPlayed;
        std::function<bool()> hasEntryToResume;
        std::function<double()> storedResumePosition;
        std::function<void(double seconds)> setStoredResumePosition;
        std::function<bool()> isAutomaticStartPlay;
        std::function<bool()> isEntryMarkedPlayed;
        // The pointer, in screen points with y up, and the window.
        std::function<QPointF()> pointerLocation;
        std::function<bool()> isAnyMouseButtonPressed;
        std::function<bool()> isPointerOverControlBar;
        std::function<bool()> isPointerInWindow;
        std::function<bool()> isKeyMessagePending;
        std::function<bool()> isPointerHidden;
        std::function<void(bool hidden)> setPointerHidden;  // true hides it until the mouse moves
        std::function<RevealStrip()> revealStripOfControlBar;
        // The display-sleep assertion, taken or released.
        std::function<bool()> isPreventingSleep;
        std::function<void(bool prevent)> preventSleep;
        // Work at a later turn of the run loop (0: the next turn).
        std::function<void(double seconds, std::function<void()> task)> scheduleAfter;
    };

    Transport(PlaybackBackend& backend, TransportView& view, NamedMutex& movieMutex, NamedMutex& seekingMutex,
              Needs needs);

    // The decoding mode's player, from its load on.
    void useBackend(PlaybackBackend& backend) { backend_ = &backend; }
    double position() const;  // the position in the file, never negative
    double rate() const;
    // The right-click step: a rate other than 0 and 1 is a multi-rate play.
    // Negative rates only where the player plays backwards: elsewhere it
    // pauses, says so and returns false.
    bool setRate(float rate, bool multiPlay);

    void clickPlayPauseButton();  // the button has already toggled itself
    void clickPlayPauseMenu();
    void clickTimeSlider();
    void clickForwardMenu();
    void clickBackwardMenu();
    void clickSkipForwardMenu();
    void seekStepBy(double seconds);  // the swipe, kept within the movie
    void clickForwardMoreMenu();
    void clickBackwardMoreMenu();
    void clickVolumeSlider();
    void clickVolumeUpMenu();
    void clickVolumeDownMenu();
    void clickMuteButton();  // the stored level stays, so that unmuting returns to it

    // The movie timer's tick, every 0.4 s.
    void updateDataAboutMovie();
    // The control bar's time display, just before the bar shows (the tick
    // only refreshes it while the bar is visible).
    void updateCurrentTimeAndSliderBeforeShowMovieController();

    // The fraction played, for the playlist's progress column.
    double currentPlayPercentage() const { return currentPlayPercentage_; }
    void setCurrentPlayPercentage(double fraction) { currentPlayPercentage_ = fraction; }
    bool isMultiPlay() const { return isMultiPlay_; }
    void endMultiPlay() { isMultiPlay_ = false; }
    // Seeks whose rate restoration is still pending.
    int pendingRestorations() const { return countPlay_; }
    // The transport stopped the movie at its end; play starts over.
    bool hasStoppedAtEnd() const { return isEndForFF_; }
    // A new load or decoding mode: the end detection starts afresh.
    void forgetEndOfMovie();
    // The movie goes: its marks and its progress go with it.
    void forgetMovie();

signals:
    // The played mark was reached (96 %, or the end) for the first time.
    void entryPlayed();
    // The movie ended; the following entry may start.
    void movieEnded();

private:
    bool prepareToTogglePlay();
    std::optional<bool> togglePlay();  // whether it now plays; none when it cannot start
    double seekWithProtocol(const std::function<double(double position, double maximum)>& targetFor,
                            double restoreDelay, SeekPrecision precision);
    void seekStep(const std::function<double(double position, double maximum)>& targetFor);
    void restorePlayRate();
    void storePlayPercentage();
    void refreshCurrentRowIfShown();
    void refreshDecodingMarks();
    void applyVolume(float volume);
    void stepVolume(bool up);

    double applyFirstTick(double duration, double position);
    void refreshControlBar(double position);
    void updatePlayProgress(double position, double duration);
    void keepDisplayAwake();
    void countIdlePointer();
    void followPointer();
    void markPlayedOnce();
    bool hasMovieEnded(double position, double duration, bool isDurationKnown);
    void endOfMovie();

    PlaybackBackend* backend_;
    TransportView& view_;
    NamedMutex& movieMutex_;
    NamedMutex& seekingMutex_;
    Needs needs_;

    int countPlay_ = 0;         // seeks of the current burst (seekingMutex)
    float prevRate_ = 0.0f;     // the rate before the burst
    bool isEndForFF_ = false;   // the transport stopped the movie at its end
    bool isAlarmedSkippingOnFF_ = false;
    bool isMultiPlay_ = false;  // a rate other than 0 and 1
    double currentPlayPercentage_ = kNoPlayedFraction;
    int countFinalForFF_ = 0;   // the end rule's stall count
    double cTimeSecForFF_ = 0.0;
    int countEnergy_ = 0;
    int countMouse_ = 0;
    QPointF oldPoint_;
};
