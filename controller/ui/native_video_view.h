// The picture of native mode: a widget over the engine's picture and under
// the layer tree that paints the newest frame of its video sink stretched to
// its whole area (the window already has the movie's ratio, so stretching
// only absorbs rounding; an aspect-ratio choice of the View menu stretches
// the picture as intended). Black until the first frame.
//
// Thread: main thread. The sink delivers frames on the main thread.
#pragma once

#include <QImage>
#include <QVideoFrame>
#include <QWidget>

class QVideoSink;

class NativeVideoView : public QWidget {
    Q_OBJECT
public:
    explicit NativeVideoView(QWidget* parent = nullptr);

    // Made at the first call: a sink starts the platform media framework
    // (GStreamer and its plugins, a few hundred milliseconds), which a start
    // in FF mode never needs.
    QVideoSink* videoSink();
    // Drops the last frame, so a new movie does not start on the old picture.
    void clear();
    bool hasFrame() const { return frame_.isValid(); }
    // The newest frame at its own size; null before the first.
    QImage currentFrameImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVideoSink* sink_ = nullptr;  // child, made by videoSink()
    QVideoFrame frame_;
};
