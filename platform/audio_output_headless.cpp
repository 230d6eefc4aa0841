// The headless audio output: no device, a thread of its own that pulls n
// frames every n / rate seconds by a steady clock, so the engine's clock
// advances in real time on machines without a sound card and in every test.
#include "platform/audio_output_unit.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kFramesPerCallback = 512;  // about 10.7 ms at 48 kHz: the clock's step
constexpr int kDeviceChannels = 2;       // behaves like the usual stereo device
// A pull that falls further behind than this restarts the schedule instead of
// racing to catch up (the machine was suspended or badly overloaded).
constexpr std::chrono::milliseconds kMaxLag{200};

class HeadlessAudioOutputUnit final : public AudioOutputUnit {
public:
    ~HeadlessAudioOutputUnit() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    bool initialize(const AudioStreamFormat& format, AudioRenderCallback callback) override {
        if (format.sampleRate <= 0 || format.channels < 1 || format.channels > kAudioOutputMaxChannels) return false;
        format_ = format;
        callback_ = std::move(callback);
        for (int c = 0; c < format.channels; ++c)
            storage_[c].assign(size_t(kFramesPerCallback) * format.bytesPerSample, 0);
        thread_ = std::thread([this] { run(); });
        return true;
    }
    int deviceChannels() const override { return kDeviceChannels; }
    int framesPerCallback() const override { return kFramesPerCallback; }
    QString backEndName() const override { return QStringLiteral("headless"); }

protected:
    bool runningChanged(bool) override {
        { std::lock_guard<std::mutex> lock(mutex_); }  // the pull loop is between its test and its wait, or waiting
        changed_.notify_all();
        return true;
    }

private:
    void run() {
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(double(kFramesPerCallback) / format_.sampleRate));
        std::unique_lock<std::mutex> lock(mutex_);
        while (!quit_) {
            if (!isRunning()) {
                changed_.wait(lock, [this] { return isRunning() || quit_; });
                next_ = std::chrono::steady_clock::now();
                continue;
            }
            if (changed_.wait_until(lock, next_, [this] { return !isRunning() || quit_; })) continue;
            lock.unlock();  // the callback takes engine locks; start and stop must not wait for it
            pull();
            lock.lock();
            next_ += period;
            const auto now = std::chrono::steady_clock::now();
            if (now - next_ > kMaxLag) next_ = now;
        }
    }

    void pull() {
        AudioBufferList list;
        list.count = format_.channels;
        for (int c = 0; c < format_.channels; ++c)
            list.buffers[c] = {storage_[c].data(), static_cast<uint32_t>(storage_[c].size())};
        callback_(kFramesPerCallback, list);
    }

    AudioStreamFormat format_;
    AudioRenderCallback callback_;
    std::vector<uint8_t> storage_[kAudioOutputMaxChannels];  // the buffers handed to the callback (audio thread)
    std::mutex mutex_;  // guards quit_ and next_; never held while the callback runs
    std::condition_variable changed_;
    bool quit_ = false;
    std::chrono::steady_clock::time_point next_;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioOutputUnit> makeHeadlessAudioOutputUnit() {
    return std::make_unique<HeadlessAudioOutputUnit>();
}
