// The engine as the window's picture surface. Every call takes movieMutex,
// which the caller must not hold. Main thread only.
#pragma once

#include "window/picture_surface.h"

class MyCAOpenGLLayer;
class NamedMutex;

class EnginePictureSurface : public PictureSurface {
public:
    EnginePictureSurface(MyCAOpenGLLayer& engine, NamedMutex& movieMutex);

    void tellWindowScreenChanged(std::uint32_t displayId) override;
    float rateOfMovie() override;
    bool startIfPaused() override;

private:
    MyCAOpenGLLayer& engine_;
    NamedMutex& movieMutex_;
};
