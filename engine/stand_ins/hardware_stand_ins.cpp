// Stand-ins for the hardware H.264 path, linked only while the engine library
// has no definition of its own: this library comes after the engine's on every
// link line and each definition is weak. There is no hardware decoder, so
// every movie plays on the software path.
#include "engine/my_caopengl_layer.h"

[[gnu::weak]] bool MyCAOpenGLLayer::tryCreateVDADecoder() { return false; }

[[gnu::weak]] void MyCAOpenGLLayer::checkPTS(const QString&) {}

[[gnu::weak]] void MyCAOpenGLLayer::flushVDADecoder() {}

[[gnu::weak]] bool MyCAOpenGLLayer::decodingJustOneVideoFrameForVDADecoder(AVPacket*) { return false; }

[[gnu::weak]] void MyCAOpenGLLayer::addBitmapDataToQueueUsingVDADecoderOnThreadOnlyOne(EngineWorker& worker) {
    worker.runLoop([] { return WorkerPass::Idle; });
}
