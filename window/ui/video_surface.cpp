#include "window/ui/video_surface.h"

#include "engine/my_caopengl_layer.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace {
constexpr double kDefaultRefreshHz = 60.0;  // when the screen reports no usable rate
constexpr double kMinimumRefreshHz = 20.0;  // below this a reported rate is not believed
}  // namespace

VideoSurface::VideoSurface(MyCAOpenGLLayer& engine, QWidget* parent) : QOpenGLWidget(parent), engine_(engine) {
    refresh_.setTimerType(Qt::PreciseTimer);
    connect(&refresh_, &QTimer::timeout, this, &VideoSurface::askEngine);
    adoptScreenRefreshRate();
    refresh_.start();
}

VideoSurface::~VideoSurface() {
    refresh_.stop();
    if (context()) {
        makeCurrent();
        engine_.surfaceWillLoseContext();
        doneCurrent();
        // QOpenGLWidget's own destructor destroys the context after this one
        // has ended: its aboutToBeDestroyed must not reach a VideoSurface that
        // is gone.
        disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, nullptr);
    }
}

double VideoSurface::refreshRate() const { return 1000.0 / std::max(1, refresh_.interval()); }

void VideoSurface::adoptScreenRefreshRate() {
    const QScreen* current = screen();
    const double rate = current ? current->refreshRate() : 0.0;
    const double hz = rate >= kMinimumRefreshHz ? rate : kDefaultRefreshHz;
    refresh_.setInterval(static_cast<int>(std::lround(1000.0 / hz)));
}

QSize VideoSurface::pixelSize() const { return size() * devicePixelRatioF(); }

void VideoSurface::initializeGL() {
    // The engine's drawing context belongs to this OpenGL context: it is
    // dropped while the context is still current.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        engine_.surfaceWillLoseContext();
        doneCurrent();
    });
    if (QWindow* handle = window()->windowHandle())
        connect(handle, &QWindow::screenChanged, this, [this] { adoptScreenRefreshRate(); });
}

void VideoSurface::resizeGL(int, int) {
    engine_.setIsResized(true);
    displayRequested_ = true;
}

void VideoSurface::askEngine() {
    if (!isVisible() || (!engine_.isAsynchronous() && !displayRequested_)) return;
    // Without an OpenGL context (no display driver, Qt's offscreen platform)
    // there is nothing to draw into; the movie plays on, unseen.
    if (!context() || !context()->isValid()) return;
    displayRequested_ = false;
    makeCurrent();
    const bool draw = engine_.canDrawInCGLContext(context(), pixelSize());
    doneCurrent();
    if (draw) update();
}

QImage VideoSurface::grabPicture(QSize size) {
    if (!context() || !context()->isValid() || size.isEmpty()) return {};
    makeCurrent();
    QImage image;
    {
        QOpenGLFramebufferObject target(size);
        if (target.bind()) {
            engine_.drawInCGLContext(context(), size);
            image = target.toImage();
            target.release();
        }
    }
    doneCurrent();
    // The engine drew at another size: the next display redraws at the surface's.
    engine_.setIsResized(true);
    displayRequested_ = true;
    update();
    return image;
}

// Draws the kept picture: after a YES, and whenever Qt repaints (expose).
void VideoSurface::paintGL() { engine_.drawInCGLContext(context(), pixelSize()); }
