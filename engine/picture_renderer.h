// The drawing context of the presentation: the shader programs and the
// texture that turn a kept bitmap into a picture stretched over the surface.
// Packed 4:2:2 bitmaps are converted to RGB in the fragment shader (BT.709
// for pictures 720 rows and taller, BT.601 below, video range); the RGB
// bitmaps are drawn as they are. Every kind then passes the exposure
// adjustment, rgb x 2^EV applied in linear light as an exposure filter does.
//
// Thread: the surface's rendering thread, with the OpenGL context current
// for every call. Destroyed without it current (at shut-down), it leaves the
// texture to the context's own end instead of calling into OpenGL.
#pragma once

#include "engine/video_conversion.h"

#include <QOpenGLExtraFunctions>
#include <QSize>
#include <memory>

class QOpenGLShaderProgram;
class QOpenGLVertexArrayObject;

struct KeptBitmap {
    const uint8_t* bytes = nullptr;
    int width = 0;   // the frame's width and height
    int height = 0;
    int rows = 0;    // rows the bitmap holds (height / 2 for one field)
    BitmapLayout layout = BitmapLayout::kPacked422;
};

class PictureRenderer : protected QOpenGLExtraFunctions {
public:
    PictureRenderer();  // needs a current context; false from isValid() when the shaders fail
    ~PictureRenderer();
    PictureRenderer(const PictureRenderer&) = delete;
    PictureRenderer& operator=(const PictureRenderer&) = delete;

    bool isValid() const { return valid_; }
    // Viewport and blending for a surface of size pixels (the resize set-up).
    void setUp(const QSize& size);
    void clear();
    // Uploads the bitmap and draws it over the whole viewport with the exposure in EV.
    void draw(const KeptBitmap& bitmap, float exposure);

private:
    bool upload(const KeptBitmap& bitmap);
    QOpenGLShaderProgram* programFor(BitmapLayout layout) const;

    std::unique_ptr<QOpenGLShaderProgram> programs_[3];  // by BitmapLayout
    std::unique_ptr<QOpenGLVertexArrayObject> vertexArray_;
    QOpenGLContext* context_ = nullptr;  // the context the resources belong to
    unsigned texture_ = 0;
    QSize textureSize_;
    int textureLayout_ = -1;
    bool valid_ = false;
};
