/*
 * Keeps the newest frame the sink delivers and asks for a repaint; painting converts that frame to
 * an image and stretches it over the widget, or fills black when there is none.
 */
#include "controller/ui/native_video_view.h"

#include <QPainter>
#include <QVideoSink>

NativeVideoView::NativeVideoView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("nativeVideoView"));
    // Qt no longer clears the background, so paintEvent must cover the whole area on both of its
    // paths.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QVideoSink* NativeVideoView::videoSink() {
    if (sink_) return sink_;
    sink_ = new QVideoSink(this);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        frame_ = frame;
        update();
    });
    return sink_;
}

void NativeVideoView::clear() {
    frame_ = QVideoFrame();
    update();
}

void NativeVideoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage image = frame_.isValid() ? frame_.toImage() : QImage();
    if (image.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image);
}

QImage NativeVideoView::currentFrameImage() const { return frame_.isValid() ? frame_.toImage() : QImage(); }
