// The engine's inner state as the engine tests read and set it.
#pragma once

#include "engine/my_caopengl_layer.h"

class EngineTestPeer {
public:
    explicit EngineTestPeer(MyCAOpenGLLayer& engine) : engine_(engine) {}

    std::int64_t outputtedSampleCount() const;
    std::int64_t readedSampleCount() const;
    double seekingMovieTimeSec() const { return engine_.seekingMovieTimeSec.load(); }
    bool isSeekingVideo() const { return engine_.isSeekingVideo.load(); }
    bool isSeekingAudio() const { return engine_.isSeekingAudio.load(); }
    double nextVideoFramePtsSec() const { return engine_.gNextVideoFramePtsSec.load(); }
    // The size of the kept bitmap, or 0 x 0 when none is kept.
    std::pair<float, float> keptBitmapSize() const;
    std::int32_t videoPackets() const { return engine_.videoPacketQueue.count(); }
    std::int32_t queuedBitmaps() const { return engine_.bitmapDataQueue.count(); }
    std::int32_t audioPackets() const { return engine_.audioPacketQueue.count(); }
    std::int32_t sampleBlockCount(int channel) const { return engine_.sampleDataQueue[channel].count(); }
    // The blocks queued for a channel, oldest first (read with the workers stopped).
    std::vector<SampleBlock> sampleBlocks(int channel) const;
    // The times of the queued bitmaps, oldest first (read with the workers stopped).
    std::vector<double> queuedBitmapTimes() const;
    // The mean of the kept bitmap's bytes, or -1.0 when none is kept.
    double keptBitmapMeanByte() const;
    std::int32_t videoStreamIdx() const { return engine_.videoStreamIdx; }
    std::int32_t audioStreamIdx() const { return engine_.audioStreamIdx; }
    std::int32_t audioBytesPerChannel() const { return engine_.audioBytesPerChannel; }
    bool isQuad() const { return engine_.isQuad.load(); }
    bool hasFormatContext() const { return static_cast<bool>(engine_.pFormatCtx); }
    bool hasCodecContexts() const { return engine_.vCodecCtx || engine_.aCodecCtx; }
    bool hasWorkers() const { return engine_.packetThread || engine_.pixelThread || engine_.sampleThread; }
    bool hasHoldingArrays() const;
    AVFormatContext* formatContext() const { return engine_.pFormatCtx.get(); }
    void setRateValue(double rate) { engine_.rate_.store(rate); }
    void setSampleCounts(std::int64_t count);
    // The first packet of the video stream from the container's current position.
    SharedPacket readVideoPacket() const;

private:
    MyCAOpenGLLayer& engine_;
};
