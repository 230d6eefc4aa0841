// A flat button of the bars over the picture: an icon (white line art from
// resources/images) drawn with a soft shadow so that it reads on any picture,
// brighter under the pointer, dimmer while pressed or disabled. Checkable
// buttons may show a second icon while checked (play/pause, full window).
#pragma once

#include <QAbstractButton>
#include <QIcon>

class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    // iconPath and checkedIconPath are resource paths (":/images/x_next.svg").
    IconButton(const QString& objectName, const QString& iconPath, QWidget* parent = nullptr,
               const QString& checkedIconPath = {});

    void setCheckedIcon(const QIcon& icon) { checkedIcon_ = icon; update(); }
    void setIconExtent(int extent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QIcon checkedIcon_;
    int extent_ = 20;
    bool hovered_ = false;
};

// Three dots, the image of the button that opens the player's menu.
QIcon menuDotsIcon();
