// The render callback: on the output's audio thread, n frames are taken from
// the per-channel pools, refilled with whole blocks from the sample queues
// when they run low, and written one buffer per source channel (or mixed down
// to stereo for a stereo device). Every frame handed over advances the clock.
// When no samples are ready it plays silence; the clock then stands still
// while audio is still to come, runs on after the last audio while pictures
// remain, and the unit stops once nothing remains.
#include "engine/my_caopengl_layer.h"

#include "engine/audio_downmix.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

template <typename T>
void copyChannel(const std::uint8_t* interleaved, int channel, int channels, int frames, void* out) {
    const T* from = reinterpret_cast<const T*>(interleaved) + channel;
    T* to = static_cast<T*>(out);
    for (int i = 0; i < frames; ++i) to[i] = from[i * channels];
}

template <typename T, typename Interleaved, typename Planar>
void mixDown(const std::array<std::vector<std::uint8_t>, kMaxAudioChannels>& staging, bool planar,
             DownmixSource source, int frames, AudioBufferList& list, Interleaved interleaved, Planar planes) {
    const T* planePointers[kMaxAudioChannels] = {};
    for (int c = 0; c < source.channels; ++c)
        if (planar) planePointers[c] = reinterpret_cast<const T*>(staging[c].data());
    const T* frame = reinterpret_cast<const T*>(staging[0].data());
    for (int out = 0; out < 2; ++out) {
        T* to = static_cast<T*>(list.buffers[out].data);
        if (!to) continue;
        for (int i = 0; i < frames; ++i)
            to[i] = planar ? planes(out, planePointers, i, source) : interleaved(out, frame + i * source.channels, source);
    }
}

}  // namespace

int MyCAOpenGLLayer::callbackUpdateAudioFrameInNumberFrames(int frames, AudioBufferList& list) {
    std::unique_lock enough(enoughMutex);
    if (!isEnoughSample) return silencePath(frames, list, enough);
    enough.unlock();
    std::unique_lock pool(samplePoolMutex);
    const int pools = outputIsPlanar ? outputFormat.channels : 1;
    const int need = frames * outputFormat.bytesPerSample * (outputIsPlanar ? 1 : outputFormat.channels);
    const int avail = bytesSamplePool - offsetSamplePool;
    // With the queue empty the pool may still hold this call's samples (the
    // last block of the movie): those are played, not skipped.
    if (sampleDataQueue[0].isEmpty() && avail < need) {
        pool.unlock();
        enough.lock();
        isEnoughSample = false;
        return silencePath(frames, list, enough);
    }
    {
        std::lock_guard queues(sampleDataQueueMutex);
        for (int c = 0; c < pools; ++c) sampleDataQueue[c].resetReadCursor();
    }
    for (int c = 0; c < pools; ++c) stagingBuffers[c].resize(static_cast<size_t>(need));
    if (need <= avail) {
        for (int c = 0; c < pools; ++c)
            std::memcpy(stagingBuffers[c].data(), samplePool[c]->data() + offsetSamplePool, static_cast<size_t>(need));
        offsetSamplePool += need;
    } else if (!refillSamplePools(need, avail)) {
        enough.lock();
        isEnoughSample = false;
        return silencePath(frames, list, enough);
    }
    writeOutputFrames(frames, list);
    hasDeliveredSamples = true;
    std::lock_guard count(sampleCountMutex);
    gOutputtedSampleCount += frames;
    return 0;
}

// With samplePoolMutex held. The pools keep the avail bytes not yet handed
// out, at their start, followed by whole blocks taken from the queues until
// need bytes are there; the staging buffers get the first need bytes. When a
// queue runs dry first the pools keep what they have and the answer is false.
bool MyCAOpenGLLayer::refillSamplePools(int need, int avail) {
    const int pools = outputIsPlanar ? outputFormat.channels : 1;
    for (int c = 0; c < pools; ++c)
        std::memmove(samplePool[c]->data(), samplePool[c]->data() + offsetSamplePool, static_cast<size_t>(avail));
    offsetSamplePool = 0;
    bytesSamplePool = avail;
    std::lock_guard queues(sampleDataQueueMutex);  // all channels' blocks of one frame are taken together
    while (bytesSamplePool < need) {
        std::array<SharedBytes, kMaxAudioChannels> blocks;
        std::array<std::int32_t, kMaxAudioChannels> sizes{};
        double time = 0.0;
        for (int c = 0; c < pools; ++c)
            if (!getSampleData(blocks[c], sizes[c], time, c)) return false;
        const int grown = bytesSamplePool + *std::max_element(sizes.begin(), sizes.begin() + pools);
        for (int c = 0; c < pools; ++c) {
            if (grown > poolCapacity) {  // a block larger than the pools were made for
                SharedBytes larger = makeBytes(static_cast<size_t>(grown));
                std::memcpy(larger->data(), samplePool[c]->data(), static_cast<size_t>(bytesSamplePool));
                samplePool[c] = std::move(larger);
            }
            std::memcpy(samplePool[c]->data() + bytesSamplePool, blocks[c]->data(), static_cast<size_t>(sizes[c]));
            removeSampleDataForChannel(c);
        }
        poolCapacity = std::max(poolCapacity, grown);
        bytesSamplePool += sizes[0];
    }
    for (int c = 0; c < pools; ++c)
        std::memcpy(stagingBuffers[c].data(), samplePool[c]->data(), static_cast<size_t>(need));
    offsetSamplePool = need;
    return true;
}

void MyCAOpenGLLayer::writeOutputFrames(int frames, AudioBufferList& list) {
    const int channels = outputFormat.channels;
    const int bytes = outputFormat.bytesPerSample;
    if (channels <= 2 || audioOutputChannels != 2) {
        for (int c = 0; c < std::min(channels, list.count); ++c) {
            if (!list.buffers[c].data) continue;
            if (outputIsPlanar)
                std::memcpy(list.buffers[c].data, stagingBuffers[c].data(), static_cast<size_t>(frames) * bytes);
            else if (bytes == 4)
                copyChannel<std::uint32_t>(stagingBuffers[0].data(), c, channels, frames, list.buffers[c].data);
            else
                copyChannel<std::uint16_t>(stagingBuffers[0].data(), c, channels, frames, list.buffers[c].data);
        }
        return;
    }
    const DownmixSource source{channels, isQuad.load()};
    if (outputFormat.isFloat)
        mixDown<float>(stagingBuffers, outputIsPlanar, source, frames, list, computeFloatValueOfChannel,
                       computePlanarFloatValueOfChannel);
    else if (bytes == 4)
        mixDown<std::int32_t>(stagingBuffers, outputIsPlanar, source, frames, list, compute32ValueOfChannel,
                              computePlanar32ValueOfChannel);
    else
        mixDown<std::int16_t>(stagingBuffers, outputIsPlanar, source, frames, list, compute16ValueOfChannel,
                              computePlanar16ValueOfChannel);
}

// Entered with enoughMutex held (and samplePoolMutex when the refill ran dry).
int MyCAOpenGLLayer::silencePath(int frames, AudioBufferList& list, std::unique_lock<NamedMutex>& enough) {
    const bool hardware = isMacSupportH264Acc();
    const bool picturesQueued = hardware ? !pixelBufferQueue.isEmpty() : !bitmapDataQueue.isEmpty();
    // Without sound only the pixel thread knows that the pictures are over:
    // before it has read them, an empty queue is the start, not the end.
    const bool picturesOver = hasSound() || (hardware ? isHeldPicturesReleasedAtEnd.load() : isVideoDecoderDrained.load());
    if (!picturesQueued && videoPacketQueue.isEmpty() && picturesOver) {
        stopOutputUnit();  // the movie has ended
    } else {
        bool pictureKept = false;
        {
            std::lock_guard kept(bitmapDataQueueMutex);
            pictureKept = hardware ? pixelBufferForTemp != nullptr : bitmapDataForTemp != nullptr;
        }
        const bool audioOver = sampleDataQueue[0].isEmpty() && audioPacketQueue.isEmpty();
        {
            // The clock runs on over silence, also when the seek showed no
            // picture (its only one sat in the decoder): a queued picture waits
            // for the clock, which would otherwise wait for a shown picture.
            std::lock_guard count(sampleCountMutex);
            if (audioOver && (pictureKept || picturesQueued)) gOutputtedSampleCount += frames;
        }
        if (!audioOver && hasDeliveredSamples) statistics.silentCallbackWhileAudioDue();
    }
    enough.unlock();
    list.buffers[0] = {nullptr, 0};
    return 0;
}
