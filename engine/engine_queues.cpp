// The engine's queue operations: the shared queue shape of media_queue.h plus
// what each queue does beside it under the same lock. A queue that gains an
// item wakes the worker that reads it; one that frees slots, one or all, wakes
// the worker that fills it.
#include "engine/my_caopengl_layer.h"

#include <mutex>

namespace {

// Moves the packet's data reference into a new shared packet without copying the payload. The
// caller keeps its AVPacket struct but finds it reset to blank, so fields such as stream_index and
// pts must be read before the call, as routePacket does.
SharedPacket takeOver(AVPacket* packet) {
    SharedPacket node = makeSharedPacket();
    av_packet_move_ref(node.get(), packet);
    return node;
}

double ptsOf(const TimedPicture& node) { return node.pts; }

}  // namespace

// Queue first, notify second: a pixel worker woken before the packet was in could find nothing and
// sleep again.
void MyCAOpenGLLayer::addVideoPacket(AVPacket* packet) {
    videoPacketQueue.add(takeOver(packet));
    pixelWakeUp->notify();
}

bool MyCAOpenGLLayer::getVideoPacket(SharedPacket& packet) { return videoPacketQueue.get(packet); }

// The packet thread idles at 100 waiting video packets when at least 10 audio packets wait too,
// and it does not poll. Going from 100 to 99 lets its next pass read again; without the notify it
// could sleep on beside a free slot.
void MyCAOpenGLLayer::removeVideoPacket() {
    videoPacketQueue.remove();
    packetWakeUp->notify();
}

void MyCAOpenGLLayer::removeAllVideoPackets() {
    std::lock_guard lock(videoPacketQueueMutex);
    videoPacketQueue.removeAll();
    // Reset under the queue's lock, so a thread holding that lock never sees an emptied queue with
    // the old movie position's time.
    gNextVideoFramePtsSec.store(0.0);
    packetWakeUp->notify();
}

void MyCAOpenGLLayer::addAudioPacket(AVPacket* packet) {
    audioPacketQueue.add(takeOver(packet));
    sampleWakeUp->notify();
}

bool MyCAOpenGLLayer::getAudioPacket(SharedPacket& packet) { return audioPacketQueue.get(packet); }

// Audio has one limit: at 100 waiting packets reading stops whatever the video count, so the step
// to 99 must wake the packet thread.
void MyCAOpenGLLayer::removeAudioPacket() {
    audioPacketQueue.remove();
    packetWakeUp->notify();
}
void MyCAOpenGLLayer::removeAllAudioPackets() {
    audioPacketQueue.removeAll();
    packetWakeUp->notify();
}

// Wakes nobody: the pixel worker is notified when a slot is freed, not when a picture arrives.
void MyCAOpenGLLayer::addPixelBuffer(Picture picture, double ptsSecBuffer) {
    pixelBufferQueue.add({std::move(picture), ptsSecBuffer});
}

bool MyCAOpenGLLayer::getPixelBuffer(Picture& picture, double& ptsSecBuffer) {
    TimedPicture node;
    // On an empty queue both output arguments keep their old values, so callers must test the
    // result before using them.
    if (!pixelBufferQueue.get(node)) return false;
    picture = std::move(node.picture);
    ptsSecBuffer = node.pts;
    return true;
}

void MyCAOpenGLLayer::removePixelBuffer() {
    pixelBufferQueue.remove();
    pixelWakeUp->notify();
}
void MyCAOpenGLLayer::removeAllPixelBuffers() {
    pixelBufferQueue.removeAll();
    pixelWakeUp->notify();
}

void MyCAOpenGLLayer::addHoldingPixelBuffer(Picture picture, double hPTSBuffer) {
    holdingPixelBufferQueue.add({std::move(picture), hPTSBuffer});
}

// Places the picture by its time, with ptsOf as the sort key, where addHoldingPixelBuffer adds
// without comparing times.
void MyCAOpenGLLayer::insertHoldingPixelBuffer(Picture picture, double hPTSBuffer) {
    holdingPixelBufferQueue.insertSorted({std::move(picture), hPTSBuffer}, ptsOf);
}

// Hands back the picture alone; the time stored with it is dropped with the local node.
bool MyCAOpenGLLayer::getHoldingPixelBuffer(Picture& picture) {
    TimedPicture node;
    if (!holdingPixelBufferQueue.get(node)) return false;
    picture = std::move(node.picture);
    return true;
}

void MyCAOpenGLLayer::removeHoldingPixelBuffer() { holdingPixelBufferQueue.remove(); }

void MyCAOpenGLLayer::removeAllHoldingPixelBuffers() {
    std::lock_guard lock(holdingBitmapDataQueueMutex);
    holdingPixelBufferQueue.removeAll();
    // Drops the array itself, not just its contents, so it stays absent until
    // createHoldingArraysWhenAbsent makes it again on restartTimers.
    holdingDTSMA.reset();
}

void MyCAOpenGLLayer::addHoldingPictureQueue(Picture picture) { holdingPictureQueue.add(std::move(picture)); }
bool MyCAOpenGLLayer::getHoldingPictureQueue(Picture& picture) { return holdingPictureQueue.get(picture); }
void MyCAOpenGLLayer::removeHoldingPictureQueue() { holdingPictureQueue.remove(); }

void MyCAOpenGLLayer::removeAllHoldingPictureQueue() {
    std::lock_guard lock(holdingPictureQueueMutex);
    holdingPictureQueue.removeAll();
    // The array is absent until restartTimers has run and again after
    // emptyPictureQueuesAndHolding, hence the test. Here it is only cleared, so it stays usable
    // for a movie that goes on.
    if (holdingFourByteQueue) holdingFourByteQueue->clear();
}

void MyCAOpenGLLayer::addHoldingPictureStack(Picture picture) { holdingPictureStack.push(std::move(picture)); }
bool MyCAOpenGLLayer::getHoldingPictureStack(Picture& picture) { return holdingPictureStack.top(picture); }
// The stack can be read and emptied from both ends. Pair this with
// removeReverseHoldingPictureStack; with two or more pictures held, removeHoldingPictureStack
// would drop a different one.
bool MyCAOpenGLLayer::getReverseHoldingPictureStack(Picture& picture) { return holdingPictureStack.bottom(picture); }
void MyCAOpenGLLayer::removeHoldingPictureStack() { holdingPictureStack.popTop(); }
void MyCAOpenGLLayer::removeReverseHoldingPictureStack() { holdingPictureStack.popBottom(); }

void MyCAOpenGLLayer::removeAllHoldingPictureStack() {
    std::lock_guard lock(holdingPictureStackMutex);
    holdingPictureStack.removeAll();
    if (holdingFourByteStack) holdingFourByteStack->clear();
}

void MyCAOpenGLLayer::addBitmapData(SharedBytes data, double ptsSecData, std::int32_t width, std::int32_t height) {
    bitmapDataQueue.add({std::move(data), ptsSecData, width, height});
}

bool MyCAOpenGLLayer::getBitmapData(SharedBytes& data, double& ptsSecData, std::int32_t& width,
                                    std::int32_t& height) {
    TimedBitmap node;
    if (!bitmapDataQueue.get(node)) return false;
    data = std::move(node.bytes);
    ptsSecData = node.ptsSec;
    width = node.width;
    height = node.height;
    return true;
}

void MyCAOpenGLLayer::removeBitmapData() {
    bitmapDataQueue.remove();
    pixelWakeUp->notify();
}
void MyCAOpenGLLayer::removeAllBitmapDatas() {
    bitmapDataQueue.removeAll();
    pixelWakeUp->notify();
}

// Each channel has its own queue. Channel 0 must be filled for any sound, since
// hasPlayedEverything looks only there to decide whether samples are left.
void MyCAOpenGLLayer::addSampleData(SharedBytes data, std::int32_t bytesData, double ptsSecData, int forChannel) {
    sampleDataQueue.at(static_cast<std::size_t>(forChannel)).add({std::move(data), bytesData, ptsSecData});
}

bool MyCAOpenGLLayer::getSampleData(SharedBytes& data, std::int32_t& bytesData, double& ptsSecData,
                                    int forChannel) {
    SampleBlock node;
    if (!sampleDataQueue.at(static_cast<std::size_t>(forChannel)).get(node)) return false;
    data = std::move(node.bytes);
    bytesData = node.byteCount;
    ptsSecData = node.ptsSec;
    return true;
}

void MyCAOpenGLLayer::removeSampleDataForChannel(int channel) {
    sampleDataQueue.at(static_cast<std::size_t>(channel)).remove();
    sampleWakeUp->notify();
}

void MyCAOpenGLLayer::removeAllSampleDatasForChannel(int channel) {
    {
        std::lock_guard queueLock(sampleDataQueueMutex);
        sampleDataQueue.at(static_cast<std::size_t>(channel)).removeAll();
        std::lock_guard countLock(sampleCountMutex);
        // These counts are shared by all channels, so clearing one channel zeroes them for every
        // channel. removeAllSampleDatas with two channels simply zeroes them twice. Lock order
        // here is queue, then count.
        gOutputtedSampleCount = 0;
        gReadedSampleCount = 0;
    }
    // enoughMutex ranks before the queue lock, so it is taken after releasing it.
    {
        std::lock_guard enoughLock(enoughMutex);
        isEnoughSample = false;
    }
    // Notified last, with both scopes closed, so the woken sample worker finds the queue empty,
    // the counts at zero and the flag down.
    sampleWakeUp->notify();
}
