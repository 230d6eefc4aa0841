// The controller side of the transport soak: the fields, controls and services
// that the FF transport (controller/ff_transport.h) needs, without a window, so
// that the soak drives the engine through the very seek protocol, rate
// restoration and volume rules the player runs. Scheduled work (the deferred
// rate restorations) runs when runDueTasks is called, in time order.
//
// Thread: main only, like the controller.
#pragma once

#include "platform/named_mutex.h"

#include <QString>
#include <chrono>
#include <functional>
#include <map>

class MyCAOpenGLLayer;

struct SoakController {
    using Clock = std::chrono::steady_clock;

    explicit SoakController(MyCAOpenGLLayer* engine) : myGLLayer(engine) {}

    NamedMutex movieMutex{"movieMutex", lock_rank::movie};
    NamedMutex seekingMutex{"seekingMutex", lock_rank::seeking};
    MyCAOpenGLLayer* myGLLayer;

    int countPlay = 0;
    float prevRate = 0.0f;
    bool isAutoPlayed = false;
    bool isEndForFF = false;
    bool isAlarmedSkippingOnFF = false;
    double currentPlayPercentage = -100.0;
    bool isPlaylistOpened = false;
    int playlistMode() const { return 1; }  // the soak has no playlist window: the file list

    // Controls, as values.
    int playPauseButtonState() const { return playPauseButton; }
    void setPlayPauseButtonState(int state) { playPauseButton = state; }
    double timeSliderMaxValue() const { return sliderMaximum; }
    void setTimeSliderMaxValue(double value) { sliderMaximum = value; }
    double timeSliderValue() const { return sliderValue; }
    void setTimeSliderValue(double value) { sliderValue = value; }
    float volumeSliderValue() const { return volumeSlider; }
    void setVolumeSliderValue(float value) { volumeSlider = value; }
    QString decodingLabelText() const { return decodingLabel; }
    void setDecodingLabelText(const QString& text) { decodingLabel = text; }
    QString h264LabelText() const { return h264Label; }
    void setH264LabelText(const QString& text) { h264Label = text; }
    void setCurrentTimeLabelText(const QString&) {}
    void setDurationTimeLabelText(const QString&) {}

    // Services with nothing to show.
    void hideMessageLayersIfShown() {}
    void showMessageForSeconds(const QString&, double) {}
    void resetSortedIdxOfCaptions() {}
    void postUpdateCurrentRowOnly(const QString&) {}
    float storedVolume() const { return storedVolumeValue; }
    void storeVolume(float volume) { storedVolumeValue = volume; }

    void scheduleAfter(double seconds, std::function<void()> task) {
        const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        tasks.emplace(due, std::move(task));
    }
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
    int playPauseButton = 0;
    double sliderMaximum = 0.0;
    double sliderValue = 0.0;
    float volumeSlider = 1.0f;
    float storedVolumeValue = 1.0f;
    QString decodingLabel = QStringLiteral("FF");
    QString h264Label = QStringLiteral(" ");
    std::multimap<Clock::time_point, std::function<void()>> tasks;
};
