// The engine's inner state as the hardware tests read and set it.
#pragma once

#include "engine/my_caopengl_layer.h"

#include <vector>

// A picture that left the reordering: its own PTS (the test pictures carry
// their identity there) and the display time it was given.
struct ReleasedPicture {
    std::int64_t pts = 0;
    double timeSec = 0.0;
    bool operator==(const ReleasedPicture&) const = default;
};

class HardwareTestPeer {
public:
    explicit HardwareTestPeer(MyCAOpenGLLayer& engine) : engine_(engine) {}

    void setFlagMessPTS(std::int32_t flag) { engine_.flagMessPTS_.store(flag); }
    void setReorderDepth(int depth) { engine_.hardwareReorderDepth.store(depth); }
    void setVideoTimeBase(AVRational timeBase) { engine_.hardwareVideoTimeBase = timeBase; }
    void setSeekingVideo(bool yes) { engine_.isSeekingVideo.store(yes); }
    void setNextVideoFramePtsSec(double sec) { engine_.gNextVideoFramePtsSec.store(sec); }
    double nextVideoFramePtsSec() const { return engine_.gNextVideoFramePtsSec.load(); }
    std::int32_t naluSizeByteInExtraData() const { return engine_.naluSizeByteInExtraData; }
    std::int32_t countVDA() const { return engine_.countVDA.load(); }
    void setCountVDA(std::int32_t count) { engine_.countVDA.store(count); }
    int reorderDepth() const { return engine_.hardwareReorderDepth.load(); }
    // Empties the pixel buffer queue into the list it answers.
    std::vector<ReleasedPicture> takeReleased();
    int heldPictures() const { return engine_.holdingPixelBufferQueue.count(); }
    // The picture kept for drawing, or null.
    Picture keptPicture() const;
    void releaseEverythingHeld() { engine_.releaseEverythingHeld(); }

    // The reorderings and the output callback, as the decoder's thread runs them.
    void createHoldingArraysWhenAbsent() { engine_.createHoldingArraysWhenAbsent(); }
    void properImageBufferAndPTS(Picture picture, std::int64_t pts, std::int64_t dts) {
        engine_.properImageBufferAndPTS(std::move(picture), pts, dts);
    }
    void properImageBuffer(Picture picture, std::int64_t pts, std::int64_t dts, const QString& pictureType) {
        engine_.properImageBuffer(std::move(picture), pts, dts, pictureType);
    }
    void properImageBufferByPictureOrder(Picture picture, std::int64_t dts, PictureOrder order) {
        engine_.properImageBufferByPictureOrder(std::move(picture), dts, order);
    }
    void callbackAddBitmapDataToQueueWithCVImageBufferRef(Picture picture, const QVariantMap& frameInfo) {
        engine_.callbackAddBitmapDataToQueueWithCVImageBufferRef(std::move(picture), frameInfo);
    }

private:
    MyCAOpenGLLayer& engine_;
};

// A stand-in picture whose PTS is its identity.
Picture testPicture(std::int64_t pts);
