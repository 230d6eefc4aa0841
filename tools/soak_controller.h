// The controller side of the transport soak: the controls as values and the
// services the transport needs, without a window, so that the soak drives the
// engine through the very seek protocol, rate restoration and volume rules
// the player runs. Scheduled work (the deferred rate restorations) runs when
// runDueTasks is called, in time order.
//
// Thread: main only, like the controller.
#pragma once

#include "controller/playback_backend_ff.h"
#include "controller/ui/transport.h"
#include "controller/ui/transport_view.h"
#include "platform/named_mutex.h"

#include <QString>
#include <chrono>
#include <functional>
#include <map>

class MyCAOpenGLLayer;

class SoakController : public TransportView {
public:
    using Clock = std::chrono::steady_clock;

    explicit SoakController(MyCAOpenGLLayer& engine) : backend(engine, movieMutex) {}

    NamedMutex movieMutex{"movieMutex", lock_rank::movie};
    NamedMutex seekingMutex{"seekingMutex", lock_rank::seeking};
    FfPlaybackBackend backend;
    Transport transport{backend, *this, movieMutex, seekingMutex, needs()};

    int playPauseButtonState() const override { return playPauseButton; }
    void setPlayPauseButtonState(int state) override { playPauseButton = state; }
    double timeSliderMaxValue() const override { return sliderMaximum; }
    void setTimeSliderMaxValue(double value) override { sliderMaximum = value; }
    double timeSliderValue() const override { return sliderValue; }
    void setTimeSliderValue(double value) override { sliderValue = value; }
    float volumeSliderValue() const override { return volumeSlider; }
    void setVolumeSliderValue(float value) override { volumeSlider = value; }
    QString decodingLabelText() const override { return decodingLabel; }
    void setDecodingLabelText(const QString& text) override { decodingLabel = text; }
    QString h264LabelText() const override { return h264Label; }
    void setH264LabelText(const QString& text) override { h264Label = text; }
    void setCurrentTimeLabelText(const QString&) override {}
    void setDurationTimeLabelText(const QString&) override {}
    bool isMovieControlViewShown() const override { return false; }
    void setMovieControlViewShown(bool) override {}
    bool isTitleBarViewShown() const override { return false; }

    float storedVolume() const { return storedVolumeValue; }

    // Runs every task that is due, including tasks those schedule; answers how many ran.
    int runDueTasks() {
        int ran = 0;
        while (!tasks.empty() && tasks.begin()->first <= Clock::now()) {
            auto node = tasks.extract(tasks.begin());
            node.mapped()();
            ++ran;
        }
        return ran;
    }
    bool hasPendingTasks() const { return !tasks.empty(); }

private:
    // The soak has no playlist, captions, messages or pointer: only the
    // volume store and the run loop do anything.
    Transport::Needs needs() {
        Transport::Needs needs;
        needs.showMessage = [](const QString&, double) {};
        needs.hideMessages = [] {};
        needs.resetCaptionIndex = [] {};
        needs.isFileListShown = [] { return false; };
        needs.refreshCurrentRow = [](const QString&) {};
        needs.isAnyMovieLoaded = [this] { return backend.isMovieLoaded(); };
        needs.reOpenCurrentEntry = [] {};
        needs.storedVolume = [this] { return storedVolumeValue; };
        needs.storeVolume = [this](float volume) { storedVolumeValue = volume; };
        needs.scheduleAfter = [this](double seconds, std::function<void()> task) {
            const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
            tasks.emplace(due, std::move(task));
        };
        return needs;
    }

    int playPauseButton = 0;
    double sliderMaximum = 0.0;
    double sliderValue = 0.0;
    float volumeSlider = 1.0f;
    float storedVolumeValue = 1.0f;
    QString decodingLabel = QStringLiteral("FF");
    QString h264Label = QStringLiteral(" ");
    std::multimap<Clock::time_point, std::function<void()>> tasks;
};
