// The engine's inner state as the engine tests read and set it.
#pragma once

#include "engine/my_caopengl_layer.h"

class EngineTestPeer {
public:
    explicit EngineTestPeer(MyCAOpenGLLayer& engine) : engine_(engine) {}

    std::int64_t outputtedSampleCount() const;
    std::int64_t readedSampleCount() const;
    void setOutputtedSampleCount(std::int64_t count);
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
    // The rate without the output unit, waking the workers as a rate change does.
    void setRateValue(double rate) {
        engine_.rate_.store(rate);
        engine_.packetWakeUp->notify();
        engine_.pixelWakeUp->notify();
        engine_.sampleWakeUp->notify();
    }
    void setSampleCounts(std::int64_t count);
    // The first packet of the video stream from the container's current position.
    SharedPacket readVideoPacket() const;

    // The workers one at a time, and what a test starts them without.
    void startPacketThread() { engine_.startPacketThread(); }
    void startPixelThread() { engine_.startPixelThread(); }
    void startSampleThread() { engine_.startSampleThread(); }
    void stopPacketThread() { engine_.stopPacketThread(); }
    void stopPixelThread() { engine_.stopPixelThread(); }
    void stopSampleThread() { engine_.stopSampleThread(); }
    void disposeOutputUnit() { engine_.disposeOutputUnit(); }
    double videoFrameRate() const { return engine_.videoFrameRate(); }
    double clockSampleRate() const { return engine_.clockSampleRate(); }
    // How often the three workers woke from a sleep, all told.
    std::uint64_t workerWakeUps() const {
        return engine_.packetWakeUp->wakeUps() + engine_.pixelWakeUp->wakeUps() + engine_.sampleWakeUp->wakeUps();
    }

    // The queue operations the workers use.
    void addVideoPacket(AVPacket* packet) { engine_.addVideoPacket(packet); }
    bool getVideoPacket(SharedPacket& packet) { return engine_.getVideoPacket(packet); }
    void removeVideoPacket() { engine_.removeVideoPacket(); }
    void removeAllPackets() {
        engine_.removeAllVideoPackets();
        engine_.removeAllAudioPackets();
    }
    void addSampleData(SharedBytes data, std::int32_t bytes, double ptsSec, int channel) {
        engine_.addSampleData(std::move(data), bytes, ptsSec, channel);
    }
    bool getSampleData(SharedBytes& data, std::int32_t& bytes, double& ptsSec, int channel) {
        return engine_.getSampleData(data, bytes, ptsSec, channel);
    }
    void removeAllSampleDatasForChannel(int channel) { engine_.removeAllSampleDatasForChannel(channel); }
    void queueVideoPackets(int count);
    // A 16 x 16 bitmap due at `time`.
    void queueBitmap(double time) { engine_.addBitmapData(makeBytes(16 * 16 * 2), time, 16, 16); }
    bool hasKeptBitmap() const;

    // The presentation's and the render callback's inputs without a movie.
    // An audio stream 1 of this rate, starting at 0.
    void describeAudio(int sampleRate);
    // A planar float source of `channels` channels, one block queued per
    // channel, for an output of deviceChannels.
    void prepareOutput(int channels, int deviceChannels, const std::vector<std::vector<float>>& planes);
    int render(int frames, AudioBufferList& list) { return engine_.callbackUpdateAudioFrameInNumberFrames(frames, list); }

    // The pixel thread's timing rules.
    double pictureTimeOf(std::int64_t dts, std::int64_t pts) { return engine_.pictureTimeOf(dts, pts); }
    void setNextVideoFramePtsSec(double sec) { engine_.gNextVideoFramePtsSec.store(sec); }
    double videoTick() const { return av_q2d(engine_.pFormatCtx->streams[engine_.videoStreamIdx]->time_base); }
    bool isLate(const AVPacket& packet) { return engine_.isLatePacketToDrop(packet); }

private:
    MyCAOpenGLLayer& engine_;
};
