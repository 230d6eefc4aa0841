// The audio output unit: a device that pulls blocks of frames from the engine
// on its own thread, one buffer per source channel (non-interleaved), and
// applies the volume. Back ends: SDL2 (audio_output_sdl.cpp) and a headless
// unit paced by a steady clock (audio_output_headless.cpp), so the playback
// clock advances in real time without a sound card.
//
// Threads: build, start, stop and volume are called from the engine's threads
// (main thread, sample thread, seek, and the render callback itself at the end
// of a movie); the render callback runs on the unit's own audio thread and
// takes engine locks. So start and stop never wait for the callback: they
// switch a flag that the next callback reads (a device that has to be paused
// gets that done by a helper thread). Only destroying the unit waits for a
// running callback to return, and must not be done holding a lock the
// callback takes.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

inline constexpr int kAudioOutputMaxChannels = 8;  // buffers per callback: the engine queues 8 channels
// The loudest volume a unit applies: the player's slider goes to five times unity.
inline constexpr float kMaximumOutputVolume = 5.0f;

struct AudioStreamFormat {
    int sampleRate = 48000;
    int channels = 2;        // source channels: buffers per callback
    int bytesPerSample = 2;  // 2 (16-bit) or 4 (32-bit or float)
    bool isFloat = false;    // float samples, else signed integers
};

struct AudioBuffer {
    void* data = nullptr;  // null with byteSize 0: the engine delivered silence
    uint32_t byteSize = 0;
};

struct AudioBufferList {
    int count = 0;
    AudioBuffer buffers[kAudioOutputMaxChannels];
};

// Fills the list with n frames; runs on the unit's audio thread.
using AudioRenderCallback = std::function<int(int frames, AudioBufferList& list)>;

class AudioOutputUnit {
public:
    virtual ~AudioOutputUnit();

    // Sets the stream format and the callback and opens the device (not
    // started). False when the device cannot be opened in any format.
    virtual bool initialize(const AudioStreamFormat& format, AudioRenderCallback callback) = 0;
    // The device's channel count as obtained (2 when unknown).
    virtual int deviceChannels() const = 0;
    // Frames per callback.
    virtual int framesPerCallback() const = 0;
    // The back end's name ("sdl" or "headless").
    virtual QString backEndName() const = 0;

    // Any thread, the callback included; neither waits for the callback.
    bool start();
    void stop();
    bool isRunning() const { return running_.load(); }

    // 0.0 to 5.0 reach the unit unchanged, others are clamped and a value that
    // is not finite is ignored; samples are scaled and saturated.
    void setVolume(float volume);
    float volume() const { return volume_.load(); }

protected:
    AudioOutputUnit() = default;
    // Called after running_ changed; must not wait for the callback.
    virtual bool runningChanged(bool running) = 0;

private:
    std::atomic<bool> running_{false};
    std::atomic<float> volume_{1.0f};
};

// The unit the player uses: ZEMBRIX_AUDIO=headless selects the headless unit;
// otherwise SDL, falling back to headless (saying so once on stderr) when SDL
// cannot open any device. The format is needed to know whether SDL can open.
std::unique_ptr<AudioOutputUnit> makeAudioOutputUnit(const AudioStreamFormat& format,
                                                     AudioRenderCallback callback);
std::unique_ptr<AudioOutputUnit> makeHeadlessAudioOutputUnit();
std::unique_ptr<AudioOutputUnit> makeSdlAudioOutputUnit();

// Scales interleaved or planar samples in place by volume, saturating at the
// type's limits (float at -1.0 and 1.0). Used by the back ends that play.
void applyVolume(void* samples, int count, const AudioStreamFormat& format, float volume);
