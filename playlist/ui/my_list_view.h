// The area of the playlist window over which two-finger swipes are recognised.
// It holds the table and the layer view of the snapshot; the table hands it
// every wheel event. A gesture (Qt's scroll phases) that starts sideways posts
// "MYListViewScrollGestureRight" / "...Left" steps and, when it ends,
// "MYListViewScrollGestureRightLeftEnd"; one that starts upright posts
// "MYListViewScrollWheel" with the event for the table's own scrolling. A
// mouse wheel (no phases) only scrolls. It draws nothing itself.
//
// Thread: main thread. The event in "MYListViewScrollWheel" is valid only
// while the notification is delivered (delivery is synchronous).
#pragma once

#include "playlist/list_view_swipe.h"

#include <QWidget>

class QWheelEvent;

inline const QString kListViewScrollGestureRight = QStringLiteral("MYListViewScrollGestureRight");
inline const QString kListViewScrollGestureLeft = QStringLiteral("MYListViewScrollGestureLeft");
inline const QString kListViewScrollGestureRightLeftEnd = QStringLiteral("MYListViewScrollGestureRightLeftEnd");
inline const QString kListViewScrollWheel = QStringLiteral("MYListViewScrollWheel");

class MyListView : public QWidget {
    Q_OBJECT
public:
    explicit MyListView(QWidget* parent = nullptr);

    void handleWheel(QWheelEvent* event);

    const ListViewSwipe& swipe() const { return swipe_; }

    // The wheel event carried by "MYListViewScrollWheel".
    static QWheelEvent* wheelEventOf(const QVariantMap& userInfo);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void post(const std::optional<SwipePost>& post, QWheelEvent* event);

    ListViewSwipe swipe_;
};
