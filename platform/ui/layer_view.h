// Paints the controller's layer tree over the picture. It sits above the
// picture widget, transparent, and lets every mouse event through to the views
// below (the drag view takes drops and gestures).
#pragma once

#include "platform/layer.h"

#include <QWidget>
#include <memory>

class LayerView : public QWidget {
    Q_OBJECT
public:
    explicit LayerView(std::shared_ptr<Layer> root, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<Layer> root_;
};
