// The SDL2 audio output: SDL pulls interleaved frames on its audio thread; the
// unit asks the engine for one buffer per source channel and interleaves them
// for the device, then applies the volume. The device's channel count is what
// SDL obtained: a stereo device gets the engine's own stereo downmix, a device
// with as many channels as the source gets them unchanged, anything else is
// converted by SDL from the source layout.
#include "platform/audio_output_unit.h"

#include <SDL.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr Uint16 kFramesPerCallback = 512;  // about 10.7 ms at 48 kHz: latency and the clock's step
constexpr int kStereo = 2;

SDL_AudioFormat sdlFormatOf(const AudioStreamFormat& format) {
    if (format.isFloat) return AUDIO_F32SYS;
    return format.bytesPerSample == 4 ? AUDIO_S32SYS : AUDIO_S16SYS;
}

class SdlAudioOutputUnit final : public AudioOutputUnit {
public:
    ~SdlAudioOutputUnit() override {
        {
            std::lock_guard<std::mutex> lock(pauseMutex_);
            quit_ = true;
        }
        pauseChanged_.notify_all();
        if (pauser_.joinable()) pauser_.join();
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
        if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool initialize(const AudioStreamFormat& format, AudioRenderCallback callback) override {
        if (format.channels < 1 || format.channels > kAudioOutputMaxChannels) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        subsystemStarted_ = true;
        format_ = format;
        callback_ = std::move(callback);
        if (!openDevice()) return false;
        for (int c = 0; c < format.channels; ++c)
            planes_[c].assign(size_t(obtained_.samples) * format.bytesPerSample, 0);
        pauser_ = std::thread([this] { pauseLoop(); });
        return true;
    }
    int deviceChannels() const override { return obtained_.channels; }
    int framesPerCallback() const override { return obtained_.samples; }
    QString backEndName() const override { return QStringLiteral("sdl"); }

protected:
    bool runningChanged(bool) override {
        {
            std::lock_guard<std::mutex> lock(pauseMutex_);
            pauseWanted_ = true;
        }
        pauseChanged_.notify_all();
        return true;
    }

private:
    // Accepts the device's channel count when it is the source's or stereo
    // (the engine mixes down itself); otherwise lets SDL convert.
    bool openDevice() {
        SDL_AudioSpec wanted{};
        wanted.freq = format_.sampleRate;
        wanted.format = sdlFormatOf(format_);
        wanted.channels = static_cast<Uint8>(format_.channels);
        wanted.samples = kFramesPerCallback;
        wanted.callback = &SdlAudioOutputUnit::trampoline;
        wanted.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained_, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device_ != 0 && obtained_.channels != wanted.channels && obtained_.channels != kStereo) {
            SDL_CloseAudioDevice(device_);
            device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained_, 0);
        }
        return device_ != 0;
    }

    // SDL_PauseAudioDevice waits for a running callback, which may itself be
    // waiting for a lock held by whoever starts or stops the unit: pausing is
    // done here, on a thread that holds no lock of the engine.
    void pauseLoop() {
        std::unique_lock<std::mutex> lock(pauseMutex_);
        for (;;) {
            pauseChanged_.wait(lock, [this] { return pauseWanted_ || quit_; });
            if (quit_) return;
            pauseWanted_ = false;
            lock.unlock();
            SDL_PauseAudioDevice(device_, isRunning() ? 0 : 1);
            lock.lock();
        }
    }

    static void SDLCALL trampoline(void* self, Uint8* stream, int length) {
        static_cast<SdlAudioOutputUnit*>(self)->render(stream, length);
    }

    void render(Uint8* stream, int length) {
        const int frameBytes = obtained_.channels * format_.bytesPerSample;
        const int frames = length / frameBytes;
        std::memset(stream, 0, size_t(length));  // silence is all-zero for signed and float samples
        if (!isRunning() || frames > obtained_.samples) return;
        AudioBufferList list;
        list.count = format_.channels;
        for (int c = 0; c < format_.channels; ++c)
            list.buffers[c] = {planes_[c].data(), static_cast<uint32_t>(size_t(frames) * format_.bytesPerSample)};
        callback_(frames, list);
        if (list.buffers[0].data == nullptr) return;
        interleave(list, stream, frames);
        applyVolume(stream, frames * obtained_.channels, format_, volume());
    }

    // Device channel d takes source buffer d; a mono source feeds every channel.
    void interleave(const AudioBufferList& list, Uint8* stream, int frames) const {
        const int bytes = format_.bytesPerSample;
        const int filled = (format_.channels >= 3 && obtained_.channels == kStereo) ? kStereo : format_.channels;
        for (int d = 0; d < obtained_.channels; ++d) {
            const int source = format_.channels == 1 ? 0 : d;
            if (source >= filled || !list.buffers[source].data) continue;
            const auto* from = static_cast<const Uint8*>(list.buffers[source].data);
            Uint8* to = stream + d * bytes;
            for (int i = 0; i < frames; ++i) std::memcpy(to + i * obtained_.channels * bytes, from + i * bytes, bytes);
        }
    }

    AudioStreamFormat format_;
    AudioRenderCallback callback_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec obtained_{};
    bool subsystemStarted_ = false;
    std::vector<uint8_t> planes_[kAudioOutputMaxChannels];  // audio thread only
    std::mutex pauseMutex_;  // guards pauseWanted_, quit_
    std::condition_variable pauseChanged_;
    bool pauseWanted_ = false;
    bool quit_ = false;
    std::thread pauser_;
};

}  // namespace

std::unique_ptr<AudioOutputUnit> makeSdlAudioOutputUnit() { return std::make_unique<SdlAudioOutputUnit>(); }
