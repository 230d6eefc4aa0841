// The title bar over the top of the picture (the main window has none of its
// own): the close, minimize and zoom buttons at the left and the menu button
// at the right, on a light shade that fades into the picture. The movie's name
// beside the buttons is the file-name overlay, shown together with this bar.
//
// It only shows and reports; the controller connects the buttons.
#pragma once

#include <QWidget>

class IconButton;

class TitleBarView : public QWidget {
    Q_OBJECT
public:
    explicit TitleBarView(QWidget* parent = nullptr);

    // The player's menu, opened by the menu button.

    QSize sizeHint() const override;

    IconButton* closeBT = nullptr;
    IconButton* minBT = nullptr;
    IconButton* zoomBT = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
};
