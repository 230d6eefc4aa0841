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

class SoakController {
public:
    using Clock = std::chrono::steady_clock;

    explicit SoakController(MyCAOpenGLLayer& engine) : backend(engine, movieMutex) {}

    NamedMutex movieMutex{"movieMutex", lock_rank::movie};
    NamedMutex seekingMutex{"seekingMutex", lock_rank::seeking};
    FfPlaybackBackend backend;
    TransportValues controls;
    Transport transport{backend, controls, movieMutex, seekingMutex, needs()};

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

    float storedVolumeValue = 1.0f;
    std::multimap<Clock::time_point, std::function<void()>> tasks;
};
