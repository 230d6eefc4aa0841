#include "engine/picture_renderer.h"

#include <QGenericMatrix>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <cmath>

namespace {

constexpr int kHdRows = 720;  // pictures this tall and taller are BT.709, shorter ones BT.601
constexpr float kDisplayGamma = 2.2f;

// Four corners of a strip covering the viewport; the bitmap's first row is its top.
const char* const kVertexShader = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    uv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";

// With a display gamma of 2.2, scaling linear light by 2^EV is scaling the
// encoded value by (2^EV)^(1/2.2): one multiply a pixel instead of two pow
// calls a channel, which software OpenGL feels on every 1080p picture.
const char* const kExposure = R"(
uniform float gain;
vec3 exposed(vec3 rgb) { return clamp(rgb, 0.0, 1.0) * gain; }
)";

// Texels are (chroma, luma); chroma alternates Cb, Cr along the row. Luma is
// filtered by the sampler, chroma taken from the pair that holds the pixel.
const char* const kPackedShader = R"(
uniform sampler2D picture;
uniform ivec2 size;
uniform mat3 matrix;
in vec2 uv;
out vec4 color;
void main() {
    float y = texture(picture, uv).g;
    ivec2 p = clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1);
    int even = p.x - (p.x & 1);
    float cb = texelFetch(picture, ivec2(even, p.y), 0).r;
    float cr = texelFetch(picture, ivec2(min(even + 1, size.x - 1), p.y), 0).r;
    vec3 yuv = vec3((y * 255.0 - 16.0) / 219.0, (cb * 255.0 - 128.0) / 224.0, (cr * 255.0 - 128.0) / 224.0);
    color = vec4(exposed(matrix * yuv), 1.0);
})";

const char* const kRgbaShader = R"(
uniform sampler2D picture;
in vec2 uv;
out vec4 color;
void main() { color = vec4(exposed(texture(picture, uv).rgb), 1.0); })";

// The bytes A, R, G, B arrive as the texel's r, g, b, a.
const char* const kArgbShader = R"(
uniform sampler2D picture;
in vec2 uv;
out vec4 color;
void main() { color = vec4(exposed(texture(picture, uv).gba), 1.0); })";

QByteArray fragmentSource(const char* body) {
    return QByteArray("#version 330 core\n") + kExposure + body;
}

// Video-range Y'CbCr (Y' 0..1, Cb and Cr -0.5..0.5) to R'G'B', as row-major values.
QMatrix3x3 yuvMatrix(int rows) {
    static const float bt709[] = {1, 0, 1.5748f, 1, -0.1873f, -0.4681f, 1, 1.8556f, 0};
    static const float bt601[] = {1, 0, 1.402f, 1, -0.344136f, -0.714136f, 1, 1.772f, 0};
    return QMatrix3x3(rows >= kHdRows ? bt709 : bt601);
}

struct TextureFormat {
    GLint internal;
    GLenum format, type;
};
TextureFormat textureFormatOf(BitmapLayout layout) {
    switch (layout) {
    case BitmapLayout::kRgba16: return {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT};
    case BitmapLayout::kArgb8: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    default: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
    }
}

}  // namespace

PictureRenderer::PictureRenderer() : context_(QOpenGLContext::currentContext()) {
    initializeOpenGLFunctions();
    const char* bodies[] = {kPackedShader, kRgbaShader, kArgbShader};  // by BitmapLayout
    valid_ = true;
    for (int i = 0; i < 3; ++i) {
        programs_[i] = std::make_unique<QOpenGLShaderProgram>();
        valid_ = valid_ && programs_[i]->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) &&
                 programs_[i]->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentSource(bodies[i])) &&
                 programs_[i]->link();
    }
    vertexArray_ = std::make_unique<QOpenGLVertexArrayObject>();
    vertexArray_->create();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

PictureRenderer::~PictureRenderer() {
    if (texture_ && QOpenGLContext::currentContext() == context_) glDeleteTextures(1, &texture_);
}

void PictureRenderer::setUp(const QSize& size) {
    glViewport(0, 0, size.width(), size.height());
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void PictureRenderer::clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

QOpenGLShaderProgram* PictureRenderer::programFor(BitmapLayout layout) const {
    return programs_[static_cast<int>(layout)].get();
}

bool PictureRenderer::upload(const KeptBitmap& bitmap) {
    if (!bitmap.bytes || bitmap.width <= 0 || bitmap.rows <= 0) return false;
    const TextureFormat f = textureFormatOf(bitmap.layout);
    const QSize size(bitmap.width, bitmap.rows);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (size != textureSize_ || textureLayout_ != static_cast<int>(bitmap.layout)) {
        glTexImage2D(GL_TEXTURE_2D, 0, f.internal, size.width(), size.height(), 0, f.format, f.type, bitmap.bytes);
        textureSize_ = size;
        textureLayout_ = static_cast<int>(bitmap.layout);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), f.format, f.type, bitmap.bytes);
    }
    return true;
}

void PictureRenderer::draw(const KeptBitmap& bitmap, float exposure) {
    if (!valid_ || !upload(bitmap)) return;
    QOpenGLShaderProgram* program = programFor(bitmap.layout);
    program->bind();
    program->setUniformValue("picture", 0);
    program->setUniformValue("gain", std::pow(std::exp2(exposure), 1.0f / kDisplayGamma));
    if (bitmap.layout == BitmapLayout::kPacked422) {
        glUniform2i(program->uniformLocation("size"), bitmap.width, bitmap.rows);
        program->setUniformValue("matrix", yuvMatrix(bitmap.height));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    vertexArray_->bind();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    vertexArray_->release();
    program->release();
}
