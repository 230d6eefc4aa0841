// Creating the engine and returning it to idle between movies.
#include "engine/my_caopengl_layer.h"

#include "engine/hardware_h264_decoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <mutex>

MyCAOpenGLLayer::MyCAOpenGLLayer() {
    // FFmpeg's own messages would flood the log with every damaged packet.
    av_log_set_level(AV_LOG_QUIET);
}

MyCAOpenGLLayer::~MyCAOpenGLLayer() { cleanBeforeQuit(); }

void MyCAOpenGLLayer::cleanBeforeQuit() { cleanBeforeOpenFile(); }

void MyCAOpenGLLayer::cleanVDADecoder() {
    // A given-up pixel thread may still hold the decoder: its callbacks end here.
    if (decoder) decoder->destroy();
    decoder.reset();
    naluSizeByteInExtraData = 0;
}

void MyCAOpenGLLayer::cleanBeforeOpenFile() {
    isAlsoHaveMovie_.store(false);
    stopAllWorkers();
    disposeOutputUnit();
    isContainerExhausted.store(false);

    setAsynchronous(false);
    isSkipping_.store(false);
    countAudioDecodingError = 0;
    isFrameSizeZero = false;
    isMacSupportH264Acc_.store(false);
    cleanVDADecoder();
    rate_.store(0.0);

    removeAllSampleDatas();
    emptyPictureQueuesAndHolding();
    {
        std::lock_guard lock(holdingBitmapDataQueueMutex);
        flagMessPTS_.store(kFlagMessPTSUnprobed);
    }
    freeSamplePools();
    {
        std::lock_guard lock(drawVideoMutex);
        releaseDrawingContext();
        setIsResized(true);
        setCountAfterChangeScreen(1);
    }
    removeAllVideoPackets();
    removeAllAudioPackets();
    {
        std::lock_guard lock(bitmapDataThreadMutex);
        vFrame.reset();
    }
    oneFrame = OneFrameSearch{};
    closeCodecsAndContainer();
    tracks_.clear();
    releaseKeptPicture();
}

void MyCAOpenGLLayer::stopAllWorkers() {
    stopSampleThread();
    stopPixelThread();
    stopPacketThread();
}

// The picture queues and the hardware path's holding structures, with the
// arrays of picture texts released (restartTimers makes them again).
void MyCAOpenGLLayer::emptyPictureQueuesAndHolding() {
    removeAllPixelBuffers();
    removeAllHoldingPixelBuffers();
    removeAllBitmapDatas();
    removeAllHoldingPictureQueue();
    removeAllHoldingPictureStack();
    {
        std::lock_guard lock(holdingPictureQueueMutex);
        holdingFourByteQueue.reset();
    }
    std::lock_guard lock(holdingPictureStackMutex);
    holdingFourByteStack.reset();
}

// Also after forgetMovieAfterLostWorker, which drops the contexts but leaves
// the movie's other state for this clean-up.
void MyCAOpenGLLayer::closeCodecsAndContainer() {
    const bool hadMovie = pFormatCtx || videoStreamIdx >= 0 || audioStreamIdx >= 0;
    vCodec = nullptr;
    vCodecCtx.reset();
    aCodec = nullptr;
    aCodecCtx.reset();
    audioBytesPerChannel = 2;
    audioOutputChannels = 2;
    isQuad.store(false);
    pFormatCtx.reset();
    if (!hadMovie) return;
    videoStreamIdx = -1;
    audioStreamIdx = -1;
    audioStreamIndexes.clear();
    fileDurationSec_ = 0.0;
    isDurationKnown_ = false;
    durationOriginSec_ = 0.0;
    largestReadSec_.store(0.0);
    videoStartSec_ = kUnknownStartSec;
    isUglyKeyframe_ = false;
    isSeekingVideo.store(false);
    isSeekingAudio.store(true);
    seekingMovieTimeSec.store(0.0);
}

void MyCAOpenGLLayer::releaseKeptPicture() {
    std::lock_guard lock(bitmapDataQueueMutex);
    pixelBufferForTemp.reset();
    bitmapDataForTemp.reset();
    frameWidth = 0.0f;
    frameHeight = 0.0f;
}

// A worker given up by its stop may still be inside FFmpeg on this movie's
// contexts (it holds its own references). Nothing of the engine may use them
// again, so the movie is forgotten here: the workers idle without contexts, a
// seek finds no video stream, and the next open starts afresh. The contexts are
// freed by whoever lets go of them last.
void MyCAOpenGLLayer::forgetMovieAfterLostWorker() {
    pFormatCtx.reset();
    vCodecCtx.reset();
    aCodecCtx.reset();
    // No worker runs any more and the given-up one decodes into its own
    // reference, so no thread lock is needed (a seek calls this under seekMutex,
    // which ranks after the thread locks).
    vFrame.reset();
}

bool MyCAOpenGLLayer::isPlanarAudio() const {
    if (!aCodecCtx) return false;
    const AVSampleFormat format = aCodecCtx->sample_fmt;
    return format == AV_SAMPLE_FMT_S16P || format == AV_SAMPLE_FMT_S32P || format == AV_SAMPLE_FMT_FLTP;
}

void MyCAOpenGLLayer::removeAllSampleDatas() {
    const int channels = isPlanarAudio() ? aCodecCtx->ch_layout.nb_channels : 1;
    for (int channel = 0; channel < std::min(channels, kMaxAudioChannels); ++channel)
        removeAllSampleDatasForChannel(channel);
}

void MyCAOpenGLLayer::freeSamplePools() {
    std::lock_guard lock(samplePoolMutex);
    for (SharedBytes& pool : samplePool) pool.reset();
    bytesSamplePool = 0;
    offsetSamplePool = 0;
}
