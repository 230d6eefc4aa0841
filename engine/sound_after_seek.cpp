// The first sound after a seek sets the clock. The sound from the target on
// plays: the part of a block before the target is cut off, and a sound that
// starts after the target (a track that starts late) is preceded by silence,
// so that the pictures before it are shown on time instead of dropped.
#include "engine/my_caopengl_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// Sound starting later than this after the target is preceded by silence.
constexpr double kLateSoundToleranceSec = 0.05;
// Longer leading silence is not made up: the clock jumps to the sound instead.
constexpr double kLongestLeadingSilenceSec = 30.0;
// Samples per silent block, the size of a common decoded frame.
constexpr std::int64_t kSilentBlockSamples = 1024;

SharedBytes tailOf(const SharedBytes& block, int offset, int size) {
    SharedBytes tail = makeBytes(static_cast<size_t>(size));
    std::memcpy(tail->data(), block->data() + offset, static_cast<size_t>(size));
    return tail;
}

}  // namespace

bool MyCAOpenGLLayer::startSoundAtSeekTarget(SoundBlocks& sound, double& time) {
    const double rate = clockSampleRate() > 0.0 ? clockSampleRate() : aCodecCtx->sample_rate;
    const int samples = sound.size / sound.frameBytes;
    const double target = audioSeekTargetSec;
    const auto early = static_cast<std::int64_t>(std::llround((target - time) * rate));
    if (!isFastSeeking_ && early > 0) {
        if (early >= samples) return false;
        const int cut = static_cast<int>(early) * sound.frameBytes;
        for (int q = 0; q < sound.queues; ++q) sound.blocks[q] = tailOf(sound.blocks[q], cut, sound.size - cut);
        sound.size -= cut;
        time = target;
    }
    const double late = time - target;
    const bool fillsGap = late > kLateSoundToleranceSec && late <= kLongestLeadingSilenceSec;
    const double clockStart = fillsGap ? target : time;
    {
        std::lock_guard lock(sampleCountMutex);
        gOutputtedSampleCount = gReadedSampleCount = static_cast<std::int64_t>(rate * clockStart);
    }
    if (fillsGap) queueLeadingSilence(sound, target, static_cast<std::int64_t>(std::llround(late * rate)));
    return true;
}

void MyCAOpenGLLayer::queueLeadingSilence(const SoundBlocks& sound, double fromSec, std::int64_t samples) {
    const double rate = clockSampleRate() > 0.0 ? clockSampleRate() : aCodecCtx->sample_rate;
    for (std::int64_t done = 0; done < samples;) {
        const std::int64_t count = std::min(kSilentBlockSamples, samples - done);
        const int bytes = static_cast<int>(count) * sound.frameBytes;
        {
            std::lock_guard lock(sampleDataQueueMutex);
            for (int q = 0; q < sound.queues; ++q) {
                SharedBytes silence = makeBytes(static_cast<size_t>(bytes));
                std::memset(silence->data(), 0, static_cast<size_t>(bytes));
                addSampleData(std::move(silence), bytes, fromSec + double(done) / rate, q);
            }
        }
        std::lock_guard lock(sampleCountMutex);
        gReadedSampleCount += count;
        done += count;
    }
}
