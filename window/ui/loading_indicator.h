// The loading indicator: a spinning ring over the middle of the main window,
// shown while a file opens or a folder is scanned.
#pragma once

#include <QTimer>
#include <QWidget>

class LoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LoadingIndicator(QWidget* parent);
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int angle_ = 0;
};
