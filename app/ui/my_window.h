// The borderless main window: its frame is its content. The picture, the
// overlays and the bars are children of its content view; dragging its
// background moves it, closing it quits the player.
#pragma once

#include <QWidget>

class MyWindow : public QWidget {
    Q_OBJECT
public:
    explicit MyWindow(QWidget* parent = nullptr);

    // Background of the window behind the picture: black or grey 50/255.
    void setBackgroundBlack(bool black);

signals:
    void closeRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
