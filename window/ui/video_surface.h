// VideoSurface: the widget that shows the engine's pictures. While the engine
// draws continuously (asynchronous) it asks the engine's draw question once
// per display refresh, paced by its own timer at the screen's refresh rate
// (60 Hz when the screen does not say): a swap does not wait for a refresh on
// every system (never under Xvfb), so swaps cannot pace it. On YES it
// repaints and the engine draws into the widget's OpenGL context.
//
// Thread: the GUI thread. The engine's asynchronous flag may be switched from
// any thread; the surface reads it at each tick.
#pragma once

#include <QOpenGLWidget>
#include <QTimer>

class MyCAOpenGLLayer;

class VideoSurface : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit VideoSurface(MyCAOpenGLLayer& engine, QWidget* parent = nullptr);
    ~VideoSurface() override;

    // Asks the draw question once at the next tick, also while the engine is
    // not drawing continuously (the window code after its own changes).
    void requestDisplay() { displayRequested_ = true; }
    // The ticks per second the surface asks at.
    double refreshRate() const;
    // The engine's kept picture drawn at `size` (the movie's own), off screen:
    // only the picture, none of the overlays. Null without an OpenGL context.
    QImage grabPicture(QSize size);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void askEngine();
    void adoptScreenRefreshRate();
    QSize pixelSize() const;

    MyCAOpenGLLayer& engine_;
    QTimer refresh_;
    bool displayRequested_ = true;
};
