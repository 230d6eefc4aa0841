// The snapshot of the file list and its movement on screen.
//
// A slide step decides at once where the snapshot goes (the playlist window keeps
// that position, playListLayerX); SnapshotMotion then moves the layer's frame
// there over the step's duration, starting from wherever it is shown now, so
// quick steps blend into one movement.
//
// Thread: main thread.
#pragma once

#include "platform/layer.h"
#include "playlist/playlist_slide_rules.h"

#include <QImage>
#include <QPointer>
#include <QVariantAnimation>
#include <memory>

class PlaylistWindow;
class QWidget;

// A layer showing an image over its bounds.
class SnapshotLayer : public Layer {
public:
    QImage image;

protected:
    void paintContents(QPainter& painter, const QRectF& bounds) const override;
};

class SnapshotMotion {
public:
    // view repaints the layer tree the snapshot belongs to.
    explicit SnapshotMotion(QWidget* view);

    // Moves layer's horizontal centre to centreX over seconds (at once when 0);
    // with hideWhenDone the layer hides when it arrives.
    void moveTo(const std::shared_ptr<Layer>& layer, double centreX, double seconds, bool hideWhenDone);
    // Stops a movement where it is.
    void stop();
    bool isMoving() const { return animation_.state() == QAbstractAnimation::Running; }

private:
    void place(double centreX);
    void arrive();

    QPointer<QWidget> view_;
    QVariantAnimation animation_;
    std::weak_ptr<Layer> layer_;
    bool hideWhenDone_ = false;
};

// The centre of a layer's frame, and its frame moved to a centre.
double layerCentreX(const Layer& layer);
void setLayerCentreX(Layer& layer, double centreX);

// The slide as the playlist window holds it now (read under modeMutex).
SlideState slideStateOf(const PlaylistWindow& window);
