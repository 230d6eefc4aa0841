// The title bar over the top of the picture (the main window has none of its
// own): the close, minimize and zoom buttons at the left, the name of the
// movie in the middle, the menu button at the right, on a shade that fades
// into the picture so that the white text stays legible.
//
// It only shows and reports; the controller connects the buttons.
#pragma once

#include <QWidget>

class IconButton;
class QMenu;

class TitleBarView : public QWidget {
    Q_OBJECT
public:
    explicit TitleBarView(QWidget* parent = nullptr);

    // The movie's display name; empty or " " shows nothing.
    void setFileName(const QString& name);
    QString fileName() const { return fileName_; }
    // The player's menu, opened by the menu button.
    void setMenu(QMenu* menu);

    QSize sizeHint() const override;

    IconButton* closeBT = nullptr;
    IconButton* minBT = nullptr;
    IconButton* zoomBT = nullptr;
    IconButton* menuButton = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString fileName_;
    QMenu* menu_ = nullptr;
};
