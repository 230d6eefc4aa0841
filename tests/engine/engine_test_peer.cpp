/*
 * Reads and sets the engine's private state for tests. Sample counts and the kept bitmap are
 * accessed under the engine's own mutexes, while the queue snapshots move a queue's read cursor
 * and so need the workers stopped. The last two functions build audio state by hand, so that
 * rendering can be tested without opening a movie.
 */
#include "tests/engine/engine_test_peer.h"

#include <cstring>
#include <mutex>

std::int64_t EngineTestPeer::outputtedSampleCount() const {
    std::lock_guard lock(engine_.sampleCountMutex);
    return engine_.gOutputtedSampleCount;
}

std::int64_t EngineTestPeer::readedSampleCount() const {
    std::lock_guard lock(engine_.sampleCountMutex);
    return engine_.gReadedSampleCount;
}

void EngineTestPeer::setOutputtedSampleCount(std::int64_t count) {
    std::lock_guard lock(engine_.sampleCountMutex);
    engine_.gOutputtedSampleCount = count;
}

// Both counts change under one lock, so no holder of the mutex sees them apart. At 48000 Hz,
// 192000 stands for 4 seconds.
void EngineTestPeer::setSampleCounts(std::int64_t count) {
    std::lock_guard lock(engine_.sampleCountMutex);
    engine_.gOutputtedSampleCount = count;
    engine_.gReadedSampleCount = count;
}

std::pair<float, float> EngineTestPeer::keptBitmapSize() const {
    std::lock_guard lock(engine_.bitmapDataQueueMutex);
    if (!engine_.bitmapDataForTemp) return {0.0f, 0.0f};
    return {engine_.frameWidth, engine_.frameHeight};
}

bool EngineTestPeer::hasHoldingArrays() const {
    return engine_.holdingDTSMA && engine_.holdingFourByteQueue && engine_.holdingFourByteStack;
}

// Moves the container's read position and discards packets of other streams on the way. Returns
// null at the end of the file or on a read error.
SharedPacket EngineTestPeer::readVideoPacket() const {
    SharedPacket packet = makeSharedPacket();
    while (av_read_frame(engine_.pFormatCtx.get(), packet.get()) >= 0) {
        if (packet->stream_index == engine_.videoStreamIdx) return packet;
        // The next av_read_frame overwrites the packet without releasing its buffer, so skipping
        // this would leak.
        av_packet_unref(packet.get());
    }
    return nullptr;
}

std::vector<SampleBlock> EngineTestPeer::sampleBlocks(int channel) const {
    MediaQueue<SampleBlock>& queue = engine_.sampleDataQueue[channel];
    std::vector<SampleBlock> blocks;
    queue.resetReadCursor();
    for (SampleBlock block; queue.get(block);) blocks.push_back(block);
    // The cursor belongs to the queue and outlives this call; resetting it again lets the next
    // reader start at the oldest block.
    queue.resetReadCursor();
    return blocks;
}

std::vector<double> EngineTestPeer::queuedBitmapTimes() const {
    MediaQueue<TimedBitmap>& queue = engine_.bitmapDataQueue;
    std::vector<double> times;
    queue.resetReadCursor();
    for (TimedBitmap bitmap; queue.get(bitmap);) times.push_back(bitmap.ptsSec);
    queue.resetReadCursor();
    return times;
}

double EngineTestPeer::keptBitmapMeanByte() const {
    std::lock_guard lock(engine_.bitmapDataQueueMutex);
    const SharedBytes& bitmap = engine_.bitmapDataForTemp;
    // An empty bitmap also gives -1.0, which avoids dividing by zero below.
    if (!bitmap || bitmap->size() == 0) return -1.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < bitmap->size(); ++i) sum += bitmap->data()[i];
    return sum / static_cast<double>(bitmap->size());
}

void EngineTestPeer::queueVideoPackets(int count) {
    for (int i = 0; i < count; ++i) {
        SharedPacket packet = makeSharedPacket();
        engine_.addVideoPacket(packet.get());
    }
}

bool EngineTestPeer::hasKeptBitmap() const {
    std::lock_guard lock(engine_.bitmapDataQueueMutex);
    return engine_.bitmapDataForTemp != nullptr;
}

void EngineTestPeer::describeAudio(int sampleRate) {
    // The index must match the key "1" in the track map below, which replaces all earlier track
    // data.
    engine_.audioStreamIdx = 1;
    engine_.tracks_ = {
        {"audiotrack", QVariantMap{{"1", QVariantMap{{"samplerate", sampleRate}, {"starttimesec", 0.0}}}}}};
}

// planes needs at least `channels` entries. A plane of 480 floats becomes one block of 1920 bytes
// at time 0.
void EngineTestPeer::prepareOutput(int channels, int deviceChannels, const std::vector<std::vector<float>>& planes) {
    constexpr int kPoolBytes = 384000;
    engine_.outputFormat = {48000, channels, 4, true};
    engine_.outputIsPlanar = true;
    engine_.audioOutputChannels = deviceChannels;
    engine_.poolCapacity = kPoolBytes;
    for (int c = 0; c < channels; ++c) {
        engine_.samplePool[c] = makeBytes(kPoolBytes);
        const int bytes = int(planes[c].size() * sizeof(float));
        SharedBytes block = makeBytes(size_t(bytes));
        std::memcpy(block->data(), planes[c].data(), size_t(bytes));
        engine_.addSampleData(block, bytes, 0.0, c);
    }
    std::lock_guard lock(engine_.enoughMutex);
    // Set last, once the pools and blocks are in place.
    engine_.isEnoughSample = true;
}
