/*
 * Drains the engine's picture queue into a list, and hands out the picture it keeps for drawing.
 */
#include "tests/engine_hardware/hardware_test_peer.h"

#include <mutex>

std::vector<ReleasedPicture> HardwareTestPeer::takeReleased() {
    std::vector<ReleasedPicture> released;
    Picture picture;
    double time = 0.0;
    while (engine_.getPixelBuffer(picture, time)) {
        released.push_back({picture->pts, time});
        engine_.removePixelBuffer();
    }
    return released;
}

Picture HardwareTestPeer::keptPicture() const {
    // The returned copy is made before the lock is released.
    std::lock_guard lock(engine_.bitmapDataQueueMutex);
    return engine_.pixelBufferForTemp;
}

Picture testPicture(std::int64_t pts) {
    Picture picture = makeSharedFrame();
    picture->pts = pts;
    return picture;
}
