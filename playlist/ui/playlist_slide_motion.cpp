/*
 * Moves the file list's snapshot across the screen with one animation. moveTo sets the target,
 * each animation value goes through place, and the end goes through arrive, which hides the layer
 * if asked. The layer is held weakly, so the window may drop it during a movement.
 */
#include "playlist/ui/playlist_slide_motion.h"

#include <QPainter>
#include <QWidget>

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

}  // namespace

void SnapshotLayer::paintContents(QPainter& painter, const QRectF& bounds) const {
    if (!image.isNull()) painter.drawImage(bounds, image);
}

double layerCentreX(const Layer& layer) { return layer.frame.center().x(); }

// A layer 300 wide with its centre moved to 450 gets its left edge at 300.
void setLayerCentreX(Layer& layer, double centreX) { layer.frame.moveLeft(centreX - layer.frame.width() / 2); }

SnapshotMotion::SnapshotMotion(QWidget* view) : view_(view) {
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&animation_, &QVariantAnimation::valueChanged, [this](const QVariant& value) {
        place(value.toDouble());
    });
    QObject::connect(&animation_, &QVariantAnimation::finished, [this] { arrive(); });
}

void SnapshotMotion::moveTo(const std::shared_ptr<Layer>& layer, double centreX, double seconds, bool hideWhenDone) {
    // A movement cut short does not reach arrive, so its request to hide is dropped and the new
    // one counts.
    animation_.stop();
    layer_ = layer;
    hideWhenDone_ = hideWhenDone;
    if (!layer) return;
    const double from = layerCentreX(*layer);
    // Nothing to animate, but arrive still has to run for the hiding.
    if (seconds <= 0.0 || from == centreX) {
        place(centreX);
        arrive();
        return;
    }
    animation_.setDuration(static_cast<int>(seconds * kMillisecondsPerSecond));
    animation_.setStartValue(from);
    animation_.setEndValue(centreX);
    animation_.start();
}

void SnapshotMotion::stop() { animation_.stop(); }

void SnapshotMotion::place(double centreX) {
    if (const std::shared_ptr<Layer> layer = layer_.lock()) setLayerCentreX(*layer, centreX);
    if (view_) view_->update();
}

void SnapshotMotion::arrive() {
    const std::shared_ptr<Layer> layer = layer_.lock();
    if (layer && hideWhenDone_) layer->hidden = true;
    hideWhenDone_ = false;
    if (view_) view_->update();
}
