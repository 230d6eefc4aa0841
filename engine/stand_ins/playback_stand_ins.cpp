// Stand-ins for the decoding, output and presentation operations, linked only
// while the engine library has no definition of their own (this library comes
// after the engine's on every link line and each definition is weak). They keep
// the engine harmless: workers idle, no audio unit, the clock reads the counter.
#include "engine/my_caopengl_layer.h"

#include <algorithm>
#include <mutex>

[[gnu::weak]] void MyCAOpenGLLayer::addBitmapDataToQueueOnThreadOnlyOne(EngineWorker& worker) {
    worker.runLoop([] { return WorkerPass::Idle; });
}

[[gnu::weak]] void MyCAOpenGLLayer::addSampleToQueueOnThreadOnlyOne(EngineWorker& worker) {
    worker.runLoop([] { return WorkerPass::Idle; });
}

// Keeps a blank bitmap of the frame's size, so the one-frame display is observable.
[[gnu::weak]] void MyCAOpenGLLayer::addBitmapDataToQueueWithAVFrame(AVFrame* frame, double ptsSec, double) {
    SharedBytes bitmap = makeBytes(static_cast<std::size_t>(frame->width) * frame->height * 2);
    if (!isSeekingVideo.load()) {
        addBitmapData(bitmap, ptsSec, frame->width, frame->height);
        return;
    }
    std::lock_guard lock(bitmapDataQueueMutex);
    bitmapDataForTemp = bitmap;
    frameWidth = static_cast<float>(frame->width);
    frameHeight = static_cast<float>(frame->height);
}

[[gnu::weak]] bool MyCAOpenGLLayer::setDefaultOutputAUWithVolume(float) { return true; }

[[gnu::weak]] void MyCAOpenGLLayer::disposeOutputUnit() {
    isRunningOutputUnit_.store(false);
    theOutputUnit.reset();
}

[[gnu::weak]] float MyCAOpenGLLayer::volumeOfOutputUnit() { return 1.0f; }

[[gnu::weak]] void MyCAOpenGLLayer::setVolume(float) {}

[[gnu::weak]] double MyCAOpenGLLayer::currentTimeSec() {
    const QVariantMap audio = tracks_.value(QStringLiteral("audiotrack")).toMap()
                                  .value(QString::number(audioStreamIdx)).toMap();
    if (audio.isEmpty()) return 0.0;
    const double sampleRate = std::max(8000.0, audio.value(QStringLiteral("samplerate")).toDouble());
    std::lock_guard lock(sampleCountMutex);
    return static_cast<double>(gOutputtedSampleCount) / sampleRate;
}

[[gnu::weak]] double MyCAOpenGLLayer::startTimeSec() {
    return tracks_.value(QStringLiteral("audiotrack")).toMap()
        .value(QString::number(audioStreamIdx)).toMap()
        .value(QStringLiteral("starttimesec")).toDouble();
}

[[gnu::weak]] void MyCAOpenGLLayer::releaseDrawingContext() {}
