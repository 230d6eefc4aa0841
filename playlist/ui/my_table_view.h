// The playlist table. It draws only the left swidth points of its visible part
// (while the file list's snapshot slides away, the group list shows as wide as
// the snapshot has uncovered), posts "MYTableViewOriginY" after every draw so
// the controller keeps the file list's scroll origin, and never takes the
// keyboard focus. Wheel events go to the list view that contains it, which
// decides between a swipe and scrolling; scrolling comes back through
// scrollWheel().
//
// Thread: main thread.
#pragma once

#include <QTableView>
#include <functional>

inline const QString kTableViewOriginYNotification = QStringLiteral("MYTableViewOriginY");

class MyTableView : public QTableView {
    Q_OBJECT
public:
    explicit MyTableView(QWidget* parent = nullptr);

    float swidth() const { return swidth_; }
    void setSwidth(float width);
    // The whole visible width, also after later resizes.
    void showAll();
    bool isShowingAll() const { return showingAll_; }

    // The table's own scrolling of a wheel event.
    void scrollWheel(QWheelEvent* event);
    // The visible part's top, in points from the first row.
    float visibleOriginY() const;
    void scrollToOriginY(float y);

    // Receives the wheel events before the table scrolls.
    void setWheelHandler(std::function<void(QWheelEvent*)> handler) { wheelHandler_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    float swidth_ = 0.0f;
    bool showingAll_ = false;
    std::function<void(QWheelEvent*)> wheelHandler_;
};
